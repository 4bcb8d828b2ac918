/*
 * Checks diskImageAdvice against a table of paths. The first rule whose folder name or extension
 * matches picks the advice, and matching ignores letter case. A path that matches no rule, the
 * empty path included, gets the fallback text. The expected texts are written out in full, so any
 * change in wording fails the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/survey/DiskImageAdvice.h"

namespace tolm::engine {
namespace {

constexpr std::string_view kDocker =
    "Docker's disk. Reclaim in Docker Desktop \u2192 Settings \u2192 Resources, or run: docker system "
    "prune -a";
constexpr std::string_view kAndroid = "Android emulator disk. Remove unused AVDs in Android Studio's Device Manager.";
constexpr std::string_view kQcow =
    "VM disk. Shut the VM down and compact it from your VM tool (GNOME Boxes, virt-manager, VirtualBox).";
constexpr std::string_view kVmdk = "VM disk. Power off the VM, then compact from VMware/VirtualBox.";
constexpr std::string_view kSparse = "Sparse disk image. Compact with: hdiutil compact <path>";
constexpr std::string_view kInstaller = "Installer / disk image. Delete if you no longer need its contents.";
constexpr std::string_view kFallback =
    "Large disk image. Delete if unneeded, or compact it from the tool that created it.";

// Order matters: a .qcow2 under an emulator's avd folder gets the emulator advice rather than the
// VM advice, and a .raw file matches only under the container tool's name, otherwise falling back.
TEST(DiskImageAdviceTest, FirstMatchingRuleWins) {
    struct Case {
        std::string_view path;
        std::string_view advice;
    };
    const Case cases[] = {
        {"/home/u/somewhere/Docker.raw", kDocker}, {"/home/u/.local/share/com.docker.desktop/disk.img", kDocker},
        {"/home/u/COM.DOCKER/x.iso", kDocker},     {"/home/u/.android/avd/Pixel.avd/userdata.qcow2", kAndroid},
        {"/home/u/stuff/avd/x.img", kAndroid},     {"/home/u/vms/linux.qcow2", kQcow},
        {"/home/u/vms/win.VMDK", kVmdk},           {"/home/u/vms/box.vdi", kVmdk},
        {"/home/u/old.sparseimage", kSparse},      {"/home/u/Downloads/INSTALL.DMG", kInstaller},
        {"/home/u/debian.iso", kInstaller},        {"/home/u/card.img", kFallback},
        {"/home/u/photo.raw", kFallback},          {"", kFallback},
    };
    for (const Case& c : cases) EXPECT_EQ(diskImageAdvice(c.path), c.advice) << c.path;
}

}  // namespace
}  // namespace tolm::engine
