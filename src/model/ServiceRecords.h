#pragma once
// The records of the agent's service layer, read from the "details" of every
// "service-model-change":
//
//   details                                   ServicesModel
//   "info" -> peer id                         PeerServiceInfo (also "myinfo")
//   "info" -> peer id -> "s" -> element       Service
//   ... "st" "10" -> "sd" -> "cameras" -> el. IOTCamera (made by the camera tab)
//   ... camera -> "links" -> element          CameraLink
//   "status" -> peer id                       PeerServiceStatus
//   "status" -> peer id -> "services" -> "2"  ChatStatusInfo (made on demand)
//   ... "services" -> "5" -> "transfers" -> e FileTransferStatusInfo
//
// Values of the wrong kind are dropped where they are met (and reported by
// the mapper); the rest of the record is still read.

#include "protocol/Enumerations.h"
#include "model/MappedObject.h"
#include "model/TransferRecords.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class Service : public MappedObject
{
    ZAN_MAPPED_OBJECT(Service)
public:
    std::optional<ServiceType> type;    // "st"
    std::optional<QJsonObject> details; // "sd"

protected:
    void setValueForUndefinedKey(const QJsonValue &value, const QString &key) override;
    void writeExtraJson(QJsonObject &json) const override;
};

class PeerServiceInfo : public MappedObject
{
    ZAN_MAPPED_OBJECT(PeerServiceInfo)
public:
    std::optional<QString> os;
    std::optional<QString> osv;
    QList<std::shared_ptr<Service>> services; // "s", in the agent's order

    // The image name of the operating system ("device-icon-mac"...), none for
    // systems without one.
    std::optional<QString> imageForOS() const;
    // "Windows", "macOS", "Linux", "iOS", "Android", or "".
    QString OSName() const;
    // osv cleaned of letters, marks and "/" (Linux versions as they are).
    QString versionNumber() const;
    // The marketing name of the version ("Mojave", "XP"...), or "".
    QString versionName() const;

protected:
    void setValueForUndefinedKey(const QJsonValue &value, const QString &key) override;
    void writeExtraJson(QJsonObject &json) const override;
};

class PeerServiceStatus : public MappedObject
{
    ZAN_MAPPED_OBJECT(PeerServiceStatus)
public:
    std::optional<QString> status;
    // Per-service state keyed by service wire identifier: "2" chat, "5"
    // transfers; other entries are kept unread.
    std::optional<QJsonObject> services;
    std::optional<QString> ip;
    std::optional<QString> peer_id;

    // The transfers the peer reports under its file-transfer state ("5" ->
    // "transfers"), each element read into its record, in the agent's order.
    struct ReportedTransfers
    {
        QList<std::shared_ptr<FileTransferStatusInfo>> reports;
        int notObjects = 0; // elements left out: they are not objects
    };
    // None when the state is missing, is not an object or holds no such list.
    std::optional<ReportedTransfers> reportedTransfers() const;

protected:
    bool setValueForKey(const QJsonValue &value, const QString &fieldName) override;
    void setValueForUndefinedKey(const QJsonValue &value, const QString &key) override;

private:
    void takeServices(const QJsonValue &value, const QString &dictionaryLinePrefix);
};

class ChatStatusInfo : public MappedObject
{
    ZAN_MAPPED_OBJECT(ChatStatusInfo)
public:
    ChatStatus status = ChatStatus::None;
    QString user_me;
    QString user_them;
    bool talking_me = false;
    bool talking_them = false;
};

class CameraLink : public MappedObject
{
    ZAN_MAPPED_OBJECT(CameraLink)
public:
    QString type;
    QString link;
};

class IOTCamera : public MappedObject
{
    ZAN_MAPPED_OBJECT(IOTCamera)
public:
    QString name;
    QString desc;
    QString port;
    QString loc;
    QList<std::shared_ptr<CameraLink>> links;
};

class ServicesModel : public MappedObject
{
    ZAN_MAPPED_OBJECT(ServicesModel)
public:
    std::optional<QStringList> peers;
    QHash<QString, std::shared_ptr<PeerServiceInfo>> info;
    QHash<QString, std::shared_ptr<PeerServiceStatus>> status;
    std::shared_ptr<PeerServiceInfo> myinfo;
    bool active = false;

    // Folds a newly received model into this one: the change's peer list
    // replaces this one, peers no longer listed lose their info and status,
    // each peer the change carries gets its records whole; "myinfo" stays the
    // first one received.
    void merge(const ServicesModel &change);

protected:
    void setValueForUndefinedKey(const QJsonValue &value, const QString &key) override;
    void writeExtraJson(QJsonObject &json) const override;
};
