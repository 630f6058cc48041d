#pragma once
// Answers the application's alerts in place of a person for the lifetime of
// the guard and records what each one asked. Queued answers are given
// first, one an alert; after them every alert gets the standing answer.

#include "widgets/Alert.h"

#include <QList>

#include <functional>

class AlertAnswers
{
public:
    explicit AlertAnswers(int answer = Alert::firstButton)
        : standing(answer)
    {
        Alert::setResponder([this](const AlertRequest &request) {
            requests.append(request);
            if (whileUp)
                whileUp(request);
            return queued.isEmpty() ? standing : queued.takeFirst();
        });
    }
    ~AlertAnswers() { Alert::setResponder({}); }
    AlertAnswers(const AlertAnswers &) = delete;
    AlertAnswers &operator=(const AlertAnswers &) = delete;

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const AlertRequest &request : requests)
            texts << request.messageText;
        return texts;
    }
    void clear() { requests.clear(); }

    QList<AlertRequest> requests;
    QList<int> queued;
    int standing;
    // Runs while an alert is up, before it is answered.
    std::function<void(const AlertRequest &)> whileUp;
};
