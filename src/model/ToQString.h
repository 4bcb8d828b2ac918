#pragma once
// The one conversion from the engine's text (UTF-8 bytes in a std::string or
// std::string_view) to a QString for the widgets. The length is passed, so a
// view that is not NUL-terminated converts exactly. Pure; any thread.

#include <QString>
#include <QtGlobal>

#include <string_view>

namespace tolm::model {

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace tolm::model
