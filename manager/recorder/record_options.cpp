#include "manager/recorder/record_options.h"
