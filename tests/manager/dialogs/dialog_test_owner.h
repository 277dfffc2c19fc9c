// The application and a visible owner window that the manager's dialog tests show their dialogs on.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "ui/application.h"
#include "ui/form.h"

class ManagerDialogTest : public ::testing::Test {
protected:
    void SetUp() override { owner.Show(); }

    HWND Owner() const { return owner.Handle(); }

    TApplication application{"Tavrix"};
    TForm owner{application, {"KolvexDialogOwner", "Owner", TBorderStyle::Sizeable, 200, 150, 600, 400}};
};
