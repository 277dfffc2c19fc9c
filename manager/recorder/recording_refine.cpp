#include "manager/recorder/recording_refine.h"
