#pragma once
// The Lens screen's view state and the rules over it: the folders the user
// descended into, the ticked folders of every level, what the current level
// lists, the ticked total and the removal of ticked folders, which is begun
// here, runs elsewhere and is finished here from its outcome. Folders held by
// a removal are busy: they and everything inside them keep their ticks until
// the outcome says what became of them. Holds survey nodes by strong
// reference; never touches the disk itself. Main thread only.

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/FSNode.h"
#include "engine/PathText.h"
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
    // Busy marks stay: they name paths, whichever tree holds them.
    void relink(const NodePtr& root);

    // --- removal ---
    struct RemovalResult {
        std::vector<std::string> moved;    // paths that went to the Trash
        std::vector<std::string> failed;   // paths that stayed (kept ticked)
        std::vector<std::string> refused;  // protected or changed paths (kept ticked)
        qint64 movedBytes = 0;             // their sizes as listed when the removal began
    };
    // Whether a removal runs: begun and not yet finished.
    bool removing() const { return !m_busy.empty(); }
    // Whether `path` is held by the running removal (a folder it moves or one
    // inside it), or by a removal begun elsewhere that heldElsewhere names.
    bool isBusy(const std::string& path) const;
    // Removals this state did not begin (an earlier visit's, another
    // screen's): a held path counts as busy. Unset: none.
    void setHeldElsewhere(std::function<bool(const std::string&)> heldElsewhere) {
        m_heldElsewhere = std::move(heldElsewhere);
    }
    // Begins the removal of the outermost ticked folders but those `kept`
    // names (paths the caller already refused; they stay ticked): marks them
    // busy and returns them, in path order. None while a removal runs.
    std::vector<NodePtr> beginRemoval(const std::set<std::string>& kept = {});
    // What became of each folder begun (by path; a path not named failed).
    // Moved folders and the ticks inside them are dropped; the others stay
    // ticked. Clears every busy mark.
    enum class Outcome { moved, failed, refused };
    RemovalResult finishRemoval(const std::map<std::string, Outcome>& outcomes);

private:
    // Whether a folder holding `path` (by whole path components) is ticked.
    bool hasTickedAncestor(const std::string& path) const;

    std::vector<NodePtr> m_stack;
    Selection m_selected;
    std::map<std::string, qint64> m_busy;  // folders the running removal moves, with their listed sizes
    std::function<bool(const std::string&)> m_heldElsewhere;
};

}  // namespace tolm::screens
