#pragma once
// Facts about this machine and user that the client reports or uses.

#include <QString>

namespace SystemInfo {
// The short name of the user logged in, as the system reports it.
QString loginUserName();
// "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0)" and the like.
QString operatingSystemVersion();
// The application's own folder under the user's data location
// (~/.local/share/ZAN Connect by default).
QString applicationSupportDirectory();
// The user's Downloads folder.
QString downloadsDirectory();
// The application's short version and its build number.
QString shortVersion();
QString buildVersion();
} // namespace SystemInfo
