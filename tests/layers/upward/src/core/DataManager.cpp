#include "platform/MainQueue.h"
#include "core/AppContext.h"
