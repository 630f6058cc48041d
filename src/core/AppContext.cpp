/*
 * Keeps one process-wide pointer to the latest context made.
 */
#include "core/AppContext.h"

#include "core/Logger.h"

namespace {
AppContext *g_current = nullptr;
}

AppContext::AppContext(QObject *parent)
    : QObject(parent)
{
    g_current = this;
}

AppContext::~AppContext()
{
    // An older context must not clear the pointer of a newer one.
    if (g_current == this)
        g_current = nullptr;
}

AppContext *AppContext::current()
{
    return g_current;
}

void AppContext::log(const QString &text)
{
    if (g_current && g_current->m_logger)
        g_current->m_logger->log(text);
}
