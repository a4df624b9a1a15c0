// Reports that the rack a question or dialog is about changed its mount type (or, through
// closeQuestion, that the window moved to another rack), so that it ends unanswered.
#pragma once

#include <QObject>

class CSimpleNotifier;
class IMemAPI;

class GEQQuestionCloser : public QObject {
    Q_OBJECT
public:
    // Watches the mount type of rack (0 to 7) from its value now on.
    GEQQuestionCloser(IMemAPI& api, int rack, QObject* parent = nullptr);

signals:
    void closeQuestion();

private:
    void mountReported(int mountType);

    int m_mountType;
};
