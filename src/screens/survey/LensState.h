#pragma once
// The Lens screen's view state and the rules over it: the folders the user
// descended into, the ticked folders of every level, what the current level
// lists, the ticked total and the removal of ticked folders, which is begun
// here, runs elsewhere and is finished here from its outcomes. Folders a
// removal under way holds are busy, as the application's register of
// removals says (this screen's removal or any other's): they, everything
// inside them and the folders holding them keep their ticks until the
// outcome says what became of them. Holds survey nodes by strong reference;
// never touches the disk itself. Main thread only.

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/common/PathText.h"
#include "engine/removal/SafeRemoval.h"
#include "engine/survey/FSNode.h"
#include "model/SurveyTree.h"

namespace tolm::screens {

using NodePtr = std::shared_ptr<engine::FSNode>;

// The folder a survey of one scan root is mapped from: that scan root; with
// several scan roots the nameless root itself. None without a tree.
NodePtr lensMapRoot(const NodePtr& root);

// The children of `node` of at least one byte, largest first; equal sizes
// keep the node's order. When every child measures 0 bytes, all of them in
// the node's order. Empty for none.
std::vector<NodePtr> lensListItems(const NodePtr& node);

// Whether `node` has subfolders a map could be built from: at least one
// child of at least one byte.
bool lensHasBubbles(const NodePtr& node);

// Whether the Lens opens `node`: whenever it holds a subfolder, even when
// every subfolder measures 0 bytes (they are listed then, without bubbles).
bool lensCanOpen(const NodePtr& node);

// The node of `root`'s tree whose path is `path`, or none when the tree no
// longer holds it.
using model::findNodeByPath;

// Whether `path` is `folder` or lies inside it.
using engine::isAtOrInside;

// The last path component ("/" for "/"), the whole path when that is empty.
std::string nodeTitle(const std::string& path);

class LensState {
public:
    // Ticked folders by path, in path order.
    using Selection = std::map<std::string, NodePtr>;

    const std::vector<NodePtr>& stack() const { return m_stack; }
    const Selection& selected() const { return m_selected; }

    // The shown folder: the last of the stack, else the map root of `root`.
    NodePtr currentNode(const NodePtr& root) const;

    void drillInto(const NodePtr& node);
    void goBack();
    // Back to the top with no ticks but those of busy folders.
    void startOver();
    // Ticks or unticks a folder; does nothing to a busy one.
    void toggleSelection(const NodePtr& node, bool ticked);
    bool isSelected(const std::string& path) const { return m_selected.count(path) != 0; }
    // Ticks every listed child of the current folder that is not busy; other
    // levels' ticks stay.
    void selectAll(const NodePtr& root);
    // Drops every tick but those of busy folders.
    void selectNone();

    // Sum of the ticked folders' sizes, a folder inside a ticked folder not
    // counted again.
    qint64 selectedBytes() const;
    // The ticked folders that would go: each one not inside another ticked
    // folder (those go along with it), in path order. "Inside" goes by whole
    // path components: "a/b" lies inside "a", "a x" and "a.bak" do not.
    std::vector<NodePtr> outermostSelected() const;

    // Looks every held node up again in `root`'s tree by path: the stack is
    // cut at the first folder that is gone, ticks of gone folders are dropped.
    // Busy marks are the register's: they name paths, whichever tree holds them.
    void relink(const NodePtr& root);

    // --- removal ---
    // Whether a removal this state began runs: begun and not yet finished.
    bool removing() const { return !m_going.empty(); }
    // Whether a removal under way holds `path` or a folder that holds it,
    // as the register that setRemovals names says.
    bool isBusy(const std::string& path) const { return removalOf(path).has_value(); }
    // How that removal takes `path`: to the Trash or for good; none when it
    // is not busy.
    std::optional<engine::RemovalMode> removalOf(const std::string& path) const;
    // The application's register of removals under way (this state's own
    // removal among them, once handed over): how a path goes, none when it
    // is not busy. Unset: nothing is busy.
    void setRemovals(std::function<std::optional<engine::RemovalMode>(const std::string&)> removalOf) {
        m_removalOf = std::move(removalOf);
    }
    // Begins the removal of the outermost ticked folders but those `kept`
    // names (paths the caller already refused; they stay ticked): returns
    // them, in path order, for the caller to hand to the removal path. None
    // while a removal runs.
    std::vector<NodePtr> beginRemoval(const std::set<std::string>& kept = {});
    // The removal's outcomes (one per folder begun; a folder without one
    // failed): the folders that went and the ticks inside them are dropped;
    // the others stay ticked. Returns the bytes of the folders that went, as
    // listed when the removal began.
    qint64 finishRemoval(const std::vector<engine::RemovalOutcome>& outcomes);

private:
    // Whether a folder holding `path` (by whole path components) is ticked.
    bool hasTickedAncestor(const std::string& path) const;

    std::vector<NodePtr> m_stack;
    Selection m_selected;
    std::map<std::string, qint64> m_going;  // folders this state's removal was given, with their listed sizes
    std::function<std::optional<engine::RemovalMode>(const std::string&)> m_removalOf;
};

}  // namespace tolm::screens
