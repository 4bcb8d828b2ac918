#pragma once
// Every way a test reaches into a walk or a removal under way, in one place.
// Each hook is a moment a test must act at (hold a walk inside a folder,
// make a mount, empty the Trash, stop a removal) that no timing could reach
// for sure on a busy machine. The application installs none, and no call of
// the engine takes one: unset, a moment costs one atomic load and no call.
//
// Thread: a hook is called on whichever thread walks or removes. Install
// hooks (ScopedTestHooks) while nothing walks or removes, and keep them until
// everything begun under them has ended. A set installed replaces the one
// before it, whole, for as long as it lives.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/common/CancelFlag.h"

namespace tolm::engine {

// A folder a walk enters: after the walk last checked its stop flag, before
// it reads the folder.
struct EnteredFolder {
    // Its path, or its name where the walk keeps no path (the permanent
    // remover, the Trash's measure).
    std::string_view folder;
    const CancelFlag* stop = nullptr;  // the flag that stops the walk; may be null
    // The survey's walker (ParallelWalker.h): the folder came from the
    // workers' shared stack.
    bool fromSharedStack = false;
};

// A moment of a move to the Trash, with the Trash's files/ folder and the
// name the item took there.
using TrashArrival = std::function<void(int filesFd, const std::string& name)>;

struct TestHooks {
    // Each folder entered by the walks a quit stops between folders:
    // measuring an item (ItemSize.h), measuring what emptying the Trash frees
    // (FreedWhenEmptied.h), removing for good (PermanentRemover.h) and the
    // survey's walker (ParallelWalker.h). The quit tests hold a walk here.
    std::function<void(const EnteredFolder&)> enteringFolder{};
    // The walk that measures what emptying the Trash frees, with each folder
    // once it is listed, before anything inside it is visited (the walk's
    // own folder first).
    std::function<void(int folderFd)> freedFolderListed{};
    // A move to the Trash (removeItem): once the walk that measured the item
    // is done, before the item is moved.
    std::function<void()> measuredForTheTrash{};
    // The move into the Trash (moveResolvedToTrash): arrived right after the
    // rename, before what arrived is looked at; found right after it was
    // found under the name taken, before it is told apart.
    TrashArrival arrivedInTrash{};
    TrashArrival foundInTrash{};
    // A removal for good (removeItem), with the staged path: once the item
    // was moved there and checked, before anything of it is removed.
    std::function<void(const std::string& stagedPath)> staged{};
};

namespace detail {
inline std::atomic<const TestHooks*> testHooks{nullptr};
}  // namespace detail

// The hooks installed; null when none.
inline const TestHooks* testHooks() { return detail::testHooks.load(std::memory_order_acquire); }

// For the walks: enteringFolder, when installed.
inline void hookEnteringFolder(std::string_view folder, const CancelFlag* stop, bool fromSharedStack = false) {
    if (const TestHooks* hooks = testHooks(); hooks && hooks->enteringFolder)
        hooks->enteringFolder({folder, stop, fromSharedStack});
}

// Installs hooks for as long as it lives, then puts back the ones it
// replaced.
class ScopedTestHooks {
public:
    explicit ScopedTestHooks(TestHooks hooks)
        : m_hooks(std::move(hooks)), m_replaced(detail::testHooks.exchange(&m_hooks, std::memory_order_acq_rel)) {}
    ~ScopedTestHooks() { detail::testHooks.store(m_replaced, std::memory_order_release); }
    ScopedTestHooks(const ScopedTestHooks&) = delete;
    ScopedTestHooks& operator=(const ScopedTestHooks&) = delete;

private:
    const TestHooks m_hooks;
    const TestHooks* const m_replaced;
};

}  // namespace tolm::engine
