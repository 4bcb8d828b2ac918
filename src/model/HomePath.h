#pragma once
// A path as the user knows it: the home folder written "~". Pure; any thread.

#include <QString>

#include <string_view>

namespace tolm::model {

// `path` with a leading `home` (trailing slashes on `home` ignored) written
// "~" ("/h/.config/krita" -> "~/.config/krita", "/h" -> "~"). A path outside
// the home folder, or any path when `home` is empty or "/", stays whole. A
// text comparison: links are not followed.
QString homeRelativePath(std::string_view path, std::string_view home);

// A line of text (a removal's message, say) with every path in it that lies
// under `home` written from "~", as homeRelativePath writes it: the home
// folder counts where it starts a path (at the start of the text, or after a
// space, a quote or an opening bracket) and ends at a "/", the end of the
// text, a space or punctuation. "Couldn't move /h/a.iso to the Trash" ->
// "Couldn't move ~/a.iso to the Trash"; "/mnt/h/a" and "/hx/a" stay whole.
QString homeRelativeText(const QString& text, std::string_view home);

}  // namespace tolm::model
