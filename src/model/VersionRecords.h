#pragma once
// The agent's answer to a "version" command: whether an upgrade is needed
// and, when it is, where to get it and where its release notes are.

#include "model/MappedObject.h"

#include <QString>

#include <memory>
#include <optional>

// The release-notes addresses: one for Chinese, one for every other language.
class UpgradeNotes : public MappedObject
{
    ZAN_MAPPED_OBJECT(UpgradeNotes)
public:
    std::optional<QString> _default; // the agent's key is "default"
    std::optional<QString> zh;
};

class UpgradeDetails : public MappedObject
{
    ZAN_MAPPED_OBJECT(UpgradeDetails)
public:
    std::optional<QString> build;
    // Filled only from an object; a text leaves it empty.
    std::shared_ptr<UpgradeNotes> notes;
    std::optional<QString> win;
    std::optional<QString> mac; // the download address
    std::optional<QString> win_size;
    std::optional<QString> mac_size;
    std::optional<QString> version;
    std::optional<QString> current_version;
    std::optional<QString> current_build;

protected:
    bool setValueForKey(const QJsonValue &value, const QString &fieldName) override;
};

class VersionResponse : public MappedObject
{
    ZAN_MAPPED_OBJECT(VersionResponse)
public:
    std::optional<QString> version;
    std::optional<QString> build;
    // A JSON Boolean, or the text "true" or "false".
    bool needs_upgrade = false;
    std::shared_ptr<UpgradeDetails> upgrade;

protected:
    bool setValueForKey(const QJsonValue &value, const QString &fieldName) override;
};
