#pragma once
// The words of the prompt for a file that a remote peer offers.

#include "services/FileOfferQuestion.h"

#include <QString>

#include <memory>

class TransferDetails;

namespace OfferPrompt {

// The question about the offer: its title, informativeText and the accept
// and reject buttons.
FileOfferQuestion question(std::shared_ptr<const TransferDetails> offer);

// The peer's name, the words "would like to send you", the file's name as
// it will be saved and its total size in parentheses, then "?". A size that
// cannot be true is left out with its parentheses.
QString informativeText(const TransferDetails &offer);

} // namespace OfferPrompt
