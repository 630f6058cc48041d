/*
 * Gives the two abstract user-interface classes their out-of-line virtual destructors.
 */
#include "services/ServicesUi.h"

ServicesWindow::~ServicesWindow() = default;
ServicesUi::~ServicesUi() = default;
