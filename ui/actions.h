// TActionList: the commands of a form as actions (caption, shortcut, hint, picture, enabled and checked state) that menus, tool buttons and shortcut keys run, with listeners that follow their state (no Windows header).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/shortcut_text.h"

// Every member has a default, so that an action can name only what it sets ({.Caption = "&New", ...}).
struct TAction {
    std::string Caption{};   // "&" marks the access key
    std::string Shortcut{};  // "Ctrl+N", "Ctrl+Alt+G", "F2", ...; empty for none
    std::string Hint{};      // the tool button's tooltip
    int ImageIndex = -1;     // the picture in the tool bar's image list; -1 for none
    std::function<void()> OnExecute{};
    bool Enabled = true;
    bool Checked = false;
};

// Told the id of an action whose caption, enabled or checked state has changed.
using TActionListener = std::function<void(int id)>;

struct TActionListenerTable;

// Keeps one listener on an action list for its own lifetime; the list may end first.
class TActionSubscription {
public:
    TActionSubscription() = default;
    ~TActionSubscription() { Reset(); }
    TActionSubscription(const TActionSubscription&) = delete;
    TActionSubscription& operator=(const TActionSubscription&) = delete;
    TActionSubscription(TActionSubscription&& other) noexcept;
    TActionSubscription& operator=(TActionSubscription&& other) noexcept;

    // Takes the listener off the list now.
    void Reset();

private:
    friend class TActionList;
    TActionSubscription(std::weak_ptr<TActionListenerTable> table, int id) : table_(std::move(table)), id_(id) {}

    std::weak_ptr<TActionListenerTable> table_;
    int id_ = 0;
};

class TActionList {
public:
    TActionList();
    ~TActionList();
    TActionList(const TActionList&) = delete;
    TActionList& operator=(const TActionList&) = delete;

    // Adds the action and returns its id: 0 for the first, then counting up. Each call below throws
    // std::out_of_range for an id not returned here.
    int Add(TAction action);
    int Count() const { return static_cast<int>(actions_.size()); }
    const TAction& Action(int id) const;

    // The setters tell the listeners when the state changes.
    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);
    void SetCaption(int id, std::string caption);
    bool Enabled(int id) const { return Action(id).Enabled; }
    bool Checked(int id) const { return Action(id).Checked; }

    // The action's shortcut as menus show it after the caption; empty for none and for a text that
    // names no key.
    std::string ShortcutText(int id) const;

    // Runs the action when it is enabled; returns whether it was.
    bool Execute(int id);
    // Runs the first enabled action whose shortcut is `pressed`; false when there is none.
    bool RunShortcut(const TShortcut& pressed);

    // Adds a listener; it is told of every change until the subscription ends.
    [[nodiscard]] TActionSubscription Subscribe(TActionListener listener);

private:
    TAction& Entry(int id);
    void Notify(int id) const;

    std::vector<TAction> actions_;
    std::vector<std::optional<TShortcut>> shortcuts_;  // parsed once, by action id
    std::shared_ptr<TActionListenerTable> listeners_;
};
