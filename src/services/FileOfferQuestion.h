#pragma once
// The question the services hub asks the user about a file that a remote
// peer offers, and the answer it gets back. The hub builds the question
// (OfferPrompt::question) and acts on the answer itself; the user interface
// only shows it.

#include <QString>

#include <memory>

class TransferDetails;

struct FileOfferQuestion
{
    QString messageText;     // the title
    QString informativeText; // who offers which file, named as it will be saved, and its size
    QString acceptTitle;     // the default button
    QString declineTitle;    // the other button, also the answer of a closed alert
    // The offer as the agent reported it when the question was asked.
    std::shared_ptr<const TransferDetails> offer;
};

enum class FileOfferAnswer { Accept, Decline };
