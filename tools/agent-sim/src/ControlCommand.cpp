/*
 * Turns one line of control input into a checked ControlCommand, or into an error text.
 * parseControl takes either the JSON form or the word form; the word form is split by tokenize,
 * and the verbs() table says whether the first argument is a peer, a broker or a state. Both forms
 * then pass through check, which uses the same table, so a command that comes back has what its
 * verb requires. An empty result with an empty error means there was nothing to do; with an error
 * text it means the line was refused.
 */
#include "ControlCommand.h"

#include "SimWire.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace sim {

namespace {

// One word of the line, with its grouping quotes removed. Because the quotes are gone, the length
// of text can't give the position in the line; end records it for restAfter.
struct Token {
    QString text;
    qsizetype end = 0; // index just past the token in the line
};

// Splits on blanks; "double quotes" group words.
QList<Token> tokenize(const QString &line)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        if (i >= line.size())
            break;
        Token token;
        // A quote groups only at the start of a token: "Anna's iMac" in quotes is one token, but
        // ab"c d" gives ab"c and d". A missing closing quote lets the token run to the end of the
        // line, and "" gives an empty token that still counts as one.
        if (line.at(i) == u'"') {
            ++i;
            while (i < line.size() && line.at(i) != u'"')
                token.text.append(line.at(i++));
            if (i < line.size())
                ++i; // closing quote
        } else {
            while (i < line.size() && !line.at(i).isSpace())
                token.text.append(line.at(i++));
        }
        token.end = i;
        tokens.append(token);
    }
    return tokens;
}

// Takes the text from the line itself instead of joining tokens, so inner blanks and quotes
// survive. In say p-anna  hi (two blanks) token 1 ends at 10, and the result is " hi" with one
// blank left. An index past the last token gives an empty text, which check then reports for say
// and raw.
QString restAfter(const QString &line, const QList<Token> &tokens, int index)
{
    if (index >= tokens.size())
        return {};
    QString rest = line.mid(tokens.at(index).end);
    // One blank separates the words from the text; the rest is kept as typed.
    if (rest.startsWith(u' '))
        rest.remove(0, 1);
    return rest;
}

// Works in a single pass, so an escaped backslash followed by n stays a backslash and an n and
// doesn't become a line break. An unknown escape such as \d keeps both characters, and so does a
// lone backslash at the end keep itself.
QString unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 >= text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 'n':
            out.append(u'\n');
            break;
        case 'r':
            out.append(u'\r');
            break;
        case 't':
            out.append(u'\t');
            break;
        case '\\':
            out.append(u'\\');
            break;
        default:
            out.append(c);
            out.append(next);
            break;
        }
    }
    return out;
}

// What each verb needs besides itself.
struct VerbNeeds {
    bool peer = false;
    bool broker = false;
    bool state = false; // "on" or "off"
};

// A verb has to be listed here to be accepted, even when it needs nothing. The flags serve twice:
// parseControl uses them to decide which field gets word 1, and check uses them to demand that
// field. A verb sets at most one flag, since they all claim the same word.
const QHash<QString, VerbNeeds> &verbs()
{
    static const QHash<QString, VerbNeeds> table{
        {u"help"_s, {}},
        {u"status"_s, {}},
        {u"model"_s, {}},
        {u"services"_s, {}},
        {u"offer"_s, {.peer = true}},
        {u"ring"_s, {.peer = true}},
        {u"say"_s, {.peer = true}},
        {u"hangup"_s, {.peer = true}},
        {u"network"_s, {.state = true}},
        {u"power"_s, {.state = true}},
        {u"broker-error"_s, {.broker = true}},
        {u"broker-ok"_s, {.broker = true}},
        {u"peer-offline"_s, {.peer = true}},
        {u"peer-online"_s, {.peer = true}},
        {u"upgrade"_s, {.state = true}},
        {u"drop"_s, {}},
        {u"mute"_s, {}},
        {u"unmute"_s, {}},
        {u"raw"_s, {}},
        {u"flood"_s, {}},
        {u"quit"_s, {}},
    };
    return table;
}

// An unknown verb gets a default VerbNeeds with all flags false, so parsing runs through and check
// can name the verb in its error.
VerbNeeds needsOf(const QString &verb)
{
    return verbs().value(verb);
}

bool needsState(const QString &verb)
{
    return needsOf(verb).state;
}

bool needsPeer(const QString &verb)
{
    return needsOf(verb).peer;
}

bool needsBroker(const QString &verb)
{
    return needsOf(verb).broker;
}

// Stops at the first broken rule and writes through error without testing it, so the pointer must
// not be null; parseControl sees to that.
bool check(const ControlCommand &command, QString *error)
{
    if (!verbs().contains(command.verb)) {
        *error = u"unknown control command \"%1\" (try \"help\")"_s.arg(command.verb);
        return false;
    }
    if (needsPeer(command.verb) && command.peer.isEmpty()) {
        *error = u"%1 needs a peer (id, address or name)"_s.arg(command.verb);
        return false;
    }
    if (needsBroker(command.verb) && command.broker.isEmpty()) {
        *error = u"%1 needs a broker (id or name)"_s.arg(command.verb);
        return false;
    }
    // The comparison is exact. The word form lowers its state beforehand, while a JSON text is
    // compared as given.
    if (needsState(command.verb) && command.state != u"on"_s && command.state != u"off"_s) {
        *error = u"%1 needs \"on\" or \"off\""_s.arg(command.verb);
        return false;
    }
    if (command.verb == u"say"_s && command.text.isEmpty()) {
        *error = u"say needs a text"_s;
        return false;
    }
    if (command.verb == u"raw"_s && command.text.isEmpty()) {
        *error = u"raw needs a text"_s;
        return false;
    }
    // A count of -1 stands for missing, not a number, or out of range in the JSON form, so these
    // cases end in this same message, as does flood 0.
    if (command.verb == u"flood"_s && (command.count < 1 || command.count > maxFlood)) {
        *error = u"flood needs a count from 1 to %1"_s.arg(maxFlood);
        return false;
    }
    return true;
}

} // namespace

std::optional<ControlCommand> parseControl(const QString &line, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    // Cleared first, so that a blank or # line can be told from a refused one by the empty error.
    error->clear();
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return std::nullopt;

    ControlCommand command;
    if (trimmed.startsWith(u'{')) {
        const QJsonDocument document = QJsonDocument::fromJson(trimmed.toUtf8());
        if (!document.isObject()) {
            *error = u"a control line starting with { must be a JSON object"_s;
            return std::nullopt;
        }
        const QJsonObject object = document.object();
        command.verb = textOf(object, u"cmd"_s).toLower();
        command.peer = textOf(object, u"peer"_s);
        command.broker = textOf(object, u"broker"_s);
        command.code = textOf(object, u"code"_s);
        command.state = textOf(object, u"state"_s);
        // Lets JSON say true or false as well: {"state": true} becomes "on".
        if (object.value(u"state"_s).isBool())
            command.state = object.value(u"state"_s).toBool() ? u"on"_s : u"off"_s;
        command.file = textOf(object, u"file"_s);
        command.name = textOf(object, u"name"_s);
        if (object.value(u"size"_s).isDouble() && object.value(u"size"_s).toDouble() >= 0)
            command.size = qint64(object.value(u"size"_s).toDouble());
        command.text = textOf(object, u"text"_s);
        // Only a count in range is converted: a double past 64 bits has no
        // integer value.
        if (const double count = object.value(u"count"_s).toDouble(-1); count >= 0 && count <= double(maxFlood))
            command.count = qint64(count);
        command.fileId = textOf(object, u"id"_s);
        // Set only for a string, so an empty name given on purpose stays distinct from no name at
        // all.
        if (object.value(u"filename"_s).isString())
            command.filename = object.value(u"filename"_s).toString();
    } else {
        const QList<Token> tokens = tokenize(trimmed);
        command.verb = tokens.value(0).text.toLower();
        // value() gives an empty token past the end, so a missing word becomes an empty field for
        // check to report instead of an index error.
        auto word = [&tokens](int i) { return tokens.value(i).text; };
        if (needsPeer(command.verb))
            command.peer = word(1);
        if (needsBroker(command.verb))
            command.broker = word(1);
        if (needsState(command.verb))
            command.state = word(1).toLower();
        if (command.verb == u"broker-error"_s)
            command.code = word(2);
        if (command.verb == u"say"_s)
            command.text = restAfter(trimmed, tokens, 1);
        // raw has no peer, so its text starts right after the verb. Escapes are resolved here
        // only; say keeps its backslashes.
        if (command.verb == u"raw"_s)
            command.text = unescape(restAfter(trimmed, tokens, 0));
        if (command.verb == u"flood"_s) {
            bool isNumber = false;
            const qint64 count = word(1).toLongLong(&isNumber);
            command.count = isNumber ? count : -1;
        }
        if (command.verb == u"offer"_s && tokens.size() > 2) {
            // offer PEER FILE, or offer PEER NAME SIZE for made-up content
            bool isNumber = false;
            // Four tokens with a number last mean made-up content: offer p-anna a.bin 2048 gives
            // name a.bin and size 2048. With three tokens the file is the unquoted word. Anything
            // else is one path with blanks: offer p-anna /tmp/my file.pdf gives /tmp/my file.pdf.
            // A path like /tmp/report 2024 must be quoted, or 2024 is read as the size.
            const qint64 size = word(3).toLongLong(&isNumber);
            if (tokens.size() == 4 && isNumber && size >= 0) {
                command.name = word(2);
                command.size = size;
            } else {
                command.file = tokens.size() == 3 ? word(2) : restAfter(trimmed, tokens, 1);
            }
        }
    }
    // Runs after both forms, so the default holds for JSON too.
    if (command.verb == u"broker-error"_s && command.code.isEmpty())
        command.code = u"7"_s;
    if (!check(command, error))
        return std::nullopt;
    return command;
}

// Written by hand, not built from verbs(), so a new verb has to be added in both places. The raw
// string shows the backslash escapes as the user must type them.
QString controlHelp()
{
    return uR"(control commands (words, or a JSON object with "cmd" and the same names):
  offer PEER [FILE]          the peer offers FILE (its real bytes), or a made-up file
  offer PEER NAME SIZE       the peer offers made-up content of SIZE bytes named NAME
                             (JSON form: "id" sets the transfer id, "filename" a name sent as it is)
  ring PEER                  the peer calls in on chat
  say PEER TEXT              the peer sends TEXT in the current call
  hangup PEER                the peer ends the current call
  network on|off             the machine's network comes back / goes away
  power on|off               the agent switches power by itself
  broker-error BROKER [CODE] the broker reports an error (default "7", minimum version)
  broker-ok BROKER           the broker's error is gone
  peer-offline PEER          the peer goes offline
  peer-online PEER           the peer comes back
  upgrade on|off             the version reply asks for an upgrade, or not
  model | services           send the full model-change / service-model-change
  drop                       close the client's connection
  mute | unmute              stop answering / answer again
  raw TEXT                   send TEXT as it is (\n, \r, \t, \\ are escapes)
  flood COUNT                send COUNT empty model-changes in one go
  status | help | quit
PEER is a peer id, address or name; BROKER a broker id or name; "quote" names with blanks.)"_s;
}

} // namespace sim
