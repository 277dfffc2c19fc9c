// The three states of a check box: unchecked, checked, and grayed (neither, as for a mixed selection).
#pragma once

enum class TCheckState { Unchecked, Checked, Grayed };
