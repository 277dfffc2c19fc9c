#include "manager/recorder/recorded_events.h"
