// TActionList: the actions by id, their state changes told to the listeners, and their runs by id and by shortcut.
#include "ui/actions.h"

#include <stdexcept>
#include <utility>

// The listeners of one list; a subscription reaches it through a weak pointer.
struct TActionListenerTable {
    using TEntry = std::pair<int, std::shared_ptr<const TActionListener>>;

    // In order of subscription, which is also the order in which listeners are told.
    std::vector<TEntry> Entries;
    // Starts at 1 because id 0 marks a subscription that holds nothing.
    int NextId = 1;

    void Remove(int id) { std::erase_if(Entries, [id](const TEntry& entry) { return entry.first == id; }); }

    // Hands out shared ownership, so a listener that removes itself while it runs is not destroyed
    // under its own call.
    std::shared_ptr<const TActionListener> Find(int id) const
    {
        for (const TEntry& entry : Entries)
            if (entry.first == id) return entry.second;
        return nullptr;
    }
};

// The source is left with no table and id 0, so its own Reset removes nothing.
TActionSubscription::TActionSubscription(TActionSubscription&& other) noexcept
    : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0))
{
}

TActionSubscription& TActionSubscription::operator=(TActionSubscription&& other) noexcept
{
    // Without this check, moving a subscription to itself would end it in Reset.
    if (this == &other) return *this;
    Reset();
    table_ = std::move(other.table_);
    id_ = std::exchange(other.id_, 0);
    return *this;
}

void TActionSubscription::Reset()
{
    // The lock fails once the list is gone, so a subscription may outlive its list.
    if (const auto table = table_.lock()) table->Remove(id_);
    table_.reset();
    id_ = 0;
}

TActionList::TActionList() : listeners_(std::make_shared<TActionListenerTable>()) {}

TActionList::~TActionList() = default;

int TActionList::Add(TAction action)
{
    // Must come before the move below, which takes the action's text away. Both vectors grow
    // together, so one id indexes both: with three actions present, the new one gets id 3.
    shortcuts_.push_back(ParseShortcut(action.Shortcut));
    actions_.push_back(std::move(action));
    return Count() - 1;
}

const TAction& TActionList::Action(int id) const
{
    if (id < 0 || id >= Count()) throw std::out_of_range("no action of id " + std::to_string(id));
    return actions_[static_cast<size_t>(id)];
}

// Shares the range check of Action. Casting const away is allowed because this method is called on
// a non-const list.
TAction& TActionList::Entry(int id) { return const_cast<TAction&>(std::as_const(*this).Action(id)); }

void TActionList::SetEnabled(int id, bool enabled)
{
    TAction& action = Entry(id);
    // An unchanged state tells nobody, so a listener that sets the same value again starts no
    // endless round.
    if (action.Enabled == enabled) return;
    action.Enabled = enabled;
    Notify(id);
}

void TActionList::SetChecked(int id, bool checked)
{
    TAction& action = Entry(id);
    if (action.Checked == checked) return;
    action.Checked = checked;
    Notify(id);
}

void TActionList::SetCaption(int id, std::string caption)
{
    TAction& action = Entry(id);
    if (action.Caption == caption) return;
    action.Caption = std::move(caption);
    Notify(id);
}

std::string TActionList::ShortcutText(int id) const
{
    // Called only for its check: an unknown id throws here instead of indexing past the end of
    // shortcuts_.
    Action(id);
    const auto& shortcut = shortcuts_[static_cast<size_t>(id)];
    return shortcut ? ::ShortcutText(*shortcut) : std::string();
}

bool TActionList::Execute(int id)
{
    const TAction& action = Action(id);
    if (!action.Enabled) return false;
    // A copy: the handler may add actions, which moves the stored ones.
    const std::function<void()> run = action.OnExecute;
    if (run) run();
    // An enabled action without a handler counts as run too; only a disabled one gives false.
    return true;
}

bool TActionList::RunShortcut(const TShortcut& pressed)
{
    for (int id = 0; id < Count(); ++id) {
        const auto& shortcut = shortcuts_[static_cast<size_t>(id)];
        // A disabled match does not end the search, so a later enabled action with the same
        // shortcut still runs. Among several enabled ones the lowest id wins.
        if (shortcut && *shortcut == pressed && Execute(id)) return true;
    }
    return false;
}

TActionSubscription TActionList::Subscribe(TActionListener listener)
{
    const int id = listeners_->NextId++;
    listeners_->Entries.emplace_back(id, std::make_shared<const TActionListener>(std::move(listener)));
    return TActionSubscription(listeners_, id);
}

void TActionList::Notify(int id) const
{
    // By the ids of a copy: a listener may end its own subscription or another one while it is told.
    std::vector<int> ids;
    for (const auto& entry : listeners_->Entries) ids.push_back(entry.first);
    // Each id is looked up again just before its call: a listener removed meanwhile is skipped,
    // and one added during the round is first told at the next change.
    for (const int listenerId : ids)
        if (const auto listener = listeners_->Find(listenerId)) (*listener)(id);
}
