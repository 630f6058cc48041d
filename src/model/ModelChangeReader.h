#pragma once
// Reads the agent's "model-change" messages straight into a NetworkModel,
// without QJsonDocument: the road of the largest messages the agent sends.
//
// It takes only the plain case: a well-formed message whose every key and
// value the mapper would take without a word. For anything else (a parse
// error, an unknown or repeated key, a value of the wrong type, a number in
// the change or a fraction beside it, more nesting than a change has) it
// reads nothing, and the caller reads the message the general way
// (QJsonDocument and the mapper), which also reports what is wrong with it. Where it reads a message, the change
// holds the same values, in the same order, as the general way would give.
//
// Keys are looked up in the records' own field tables (MappedFields).

#include "model/NetworkModel.h"

#include <QByteArray>

#include <memory>

class ModelChangeReader
{
public:
    // The change that one whole message of the agent carries, or null when
    // the message is not a plain "model-change" (response or event).
    static std::shared_ptr<NetworkModel> read(const QByteArray &message);
};
