#include "app/Shell.h"
#include "screens/Scenes.h"
