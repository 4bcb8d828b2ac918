/*
 * Chooses the advice sentence for a disk-image path. Rules are tried in table order, each pattern
 * in turn, against the lowered whole path, the lowered last component or its extension. The first
 * hit returns that row's text, and a path matching none gets the general fallback.
 */
#include "engine/survey/DiskImageAdvice.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/common/FileType.h"
#include "engine/common/PathText.h"

namespace tolm::engine {

namespace {

enum class Test {
    pathContains,   // the lowered whole path contains one of the patterns
    lastComponent,  // the lowered last component is one of the patterns
    extension,      // the extension of the last component is one of the patterns
};

struct AdviceRule {
    Test test;
    // Empty slots must be skipped, because find("") succeeds at position 0 on every path.
    std::array<std::string_view, 2> patterns;  // unused slots are empty
    std::string_view text;
};

constexpr std::string_view kDockerText =
    "Docker's disk. Reclaim in Docker Desktop \u2192 Settings \u2192 Resources, or run: docker "
    "system prune -a";

// First matching row wins.
constexpr std::array<AdviceRule, 7> kRules = {{
    {Test::pathContains, {"com.docker", ""}, kDockerText},
    {Test::lastComponent, {"docker.raw", ""}, kDockerText},
    {Test::pathContains,
     {"/avd/", ".android"},
     "Android emulator disk. Remove unused AVDs in Android Studio's Device Manager."},
    {Test::extension,
     {"qcow2", ""},
     "VM disk. Shut the VM down and compact it from your VM tool (GNOME Boxes, virt-manager, VirtualBox)."},
    {Test::extension, {"vmdk", "vdi"}, "VM disk. Power off the VM, then compact from VMware/VirtualBox."},
    {Test::extension, {"sparseimage", ""}, "Sparse disk image. Compact with: hdiutil compact <path>"},
    {Test::extension, {"dmg", "iso"}, "Installer / disk image. Delete if you no longer need its contents."},
}};

constexpr std::string_view kFallbackText =
    "Large disk image. Delete if unneeded, or compact it from the tool that created it.";

// Only ASCII A–Z are lowered; every other byte, including parts of UTF-8 names, is copied
// unchanged.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

}  // namespace

std::string_view diskImageAdvice(std::string_view path) {
    const std::string lowPath = lowered(path);
    const std::string lowLast = lowered(lastComponent(path));
    ExtensionBuffer buffer;
    const std::string_view ext = lowercaseExtension(lowLast, buffer);

    // Order decides overlaps: ".../com.docker.docker/.../image.iso" gets the Docker text from the
    // first row, not the installer text.
    for (const AdviceRule& rule : kRules) {
        for (std::string_view pattern : rule.patterns) {
            if (pattern.empty()) continue;
            bool hit = false;
            switch (rule.test) {
                case Test::pathContains: hit = lowPath.find(pattern) != std::string::npos; break;
                // Matches the whole name only, so "docker.raw.bak" fails this row.
                case Test::lastComponent: hit = lowLast == pattern; break;
                case Test::extension: hit = ext == pattern; break;
            }
            if (hit) return rule.text;
        }
    }
    // A file whose path matches no pattern of any row ends here.
    return kFallbackText;
}

}  // namespace tolm::engine
