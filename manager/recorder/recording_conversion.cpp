#include "manager/recorder/recording_conversion.h"
