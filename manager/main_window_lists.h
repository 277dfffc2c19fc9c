// TMainWindowLists: the group tree and macro list of the main window as the table and the groups see them, until the window shows them: the group shown, and its status text.
#pragma once

#include <functional>
#include <string>

#include "manager/group_services.h"
#include "manager/macro_table.h"

class TMainWindowLists final : public TMacroListView, public TGroupView {
public:
    // Where the group shown goes (the status bar's panel).
    std::function<void(const std::string& currentGroup)> OnStatus;

    // TMacroListView.
    std::string ShownGroup() const override { return shownGroup_; }
    void Refresh() override {}

    // TGroupView.
    void ShowTree(const TGroupTree&) override {}
    void ShowSelected(size_t) override {}
    void ExpandNode(size_t) override {}
    void EnableGroupCommands(bool) override {}
    void FillMacroList(const std::string& currentGroup) override { shownGroup_ = currentGroup; }
    void ShowStatus(const std::string& currentGroup) override
    {
        if (OnStatus) OnStatus(currentGroup);
    }
    size_t ListedMacroCount() const override { return 0; }
    void EndSearch() override {}

private:
    std::string shownGroup_{kAllMacrosGroup};
};
