#pragma once
#include "platform/SystemLog.h"
#include "protocol/TextEnum.h"
#include "core/Logger.h"
#include "model/Other.h"
