/*
 * Passes a line to the logger, or drops it when none is set.
 */
#include "screens/ScreenServices.h"

#include "platform/LogSink.h"

void ScreenServices::log(const QString &line) const
{
    if (logger)
        logger->log(line);
}
