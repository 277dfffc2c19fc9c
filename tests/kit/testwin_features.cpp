// The list of testwin's optional parts.
#include "tests/kit/testwin_features.h"

// Builds the list of parts by calling one factory for each; the push order is the order in which
// options are offered.
std::vector<std::unique_ptr<TPeerFeature>> MakePeerFeatures()
{
    std::vector<std::unique_ptr<TPeerFeature>> features;
    features.push_back(MakeClipboardHolder());
    features.push_back(MakeControlsPart());
    features.push_back(MakeItemControls());
    features.push_back(MakeMouseWindows());
    features.push_back(MakeTimedWindows());
    features.push_back(MakeColorsWindow());
    return features;
}
