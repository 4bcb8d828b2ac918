#pragma once
// A FileRevealer that records what it was asked and, when told there is no
// file manager, fails the way the desktop's does: later, on the main thread.

#include <QCoreApplication>
#include <QMetaObject>

#include <string>
#include <utility>
#include <vector>

#include "ui/FileReveal.h"

namespace tolm::test {

class RecordingRevealer final : public ui::FileRevealer {
public:
    void reveal(const std::string& path, Failed failed) override {
        revealed.push_back(path);
        answer(std::move(failed));
    }
    void openFolder(const std::string& path, Failed failed) override {
        opened.push_back(path);
        answer(std::move(failed));
    }

    std::vector<std::string> revealed;  // reveal, in order
    std::vector<std::string> opened;    // openFolder, in order
    bool noFileManager = false;         // every request fails

private:
    void answer(Failed failed) {
        if (noFileManager && failed) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(failed), Qt::QueuedConnection);
        }
    }
};

}  // namespace tolm::test
