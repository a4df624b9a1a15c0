/*
 * Plays one animation out of a list, building the QMovie objects from a path prefix and file names
 * the first time playback is asked for. New names or a new prefix discard the built animations,
 * and forceMoviePlayback builds them again once a prefix is set. Nothing plays until
 * setCurrentMovie gives an index inside the list, as the index starts at -1.
 */
#include "CMovieWidget.h"

#include <QHideEvent>
#include <QMovie>
#include <QShowEvent>

CMovieWidget::CMovieWidget(QWidget* parent, const char* name) : QLabel(parent) {
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CMovieWidget::~CMovieWidget() {
    setMovie(nullptr);
    releaseMovies();
}

void CMovieWidget::releaseMovies() {
    for (QMovie* m : mMovies) {
        // QLabel does not own its movie, so it must let go of this one before the delete.
        if (movie() == m)
            setMovie(nullptr);
        delete m;
    }
    mMovies.clear();
}

QMovie* CMovieWidget::movieAt(int index) const {
    return index >= 0 && size_t(index) < mMovies.size() ? mMovies[size_t(index)] : nullptr;
}

void CMovieWidget::setImageFileNameList(QString string) {
    if (string == imageFileNameList())
        return;
    // Empty parts keep their place: "a;;b" gives three names, and b has index 2.
    mNames = string.split(QLatin1Char(';'));
    releaseMovies();
    forceMoviePlayback();
}

void CMovieWidget::setPathPrefix(QString string) {
    if (string == mPrefix)
        return;
    mPrefix = string;
    releaseMovies();
    forceMoviePlayback();
}

void CMovieWidget::setCurrentMovie(int index) {
    if (index == mCurrent)
        return;
    mCurrent = index;
    forceMoviePlayback();
}

void CMovieWidget::toggleMovie(bool oldMovie) {
    setCurrentMovie(oldMovie ? 1 : 0);
}

void CMovieWidget::playBackSpeed(bool fast) {
    for (QMovie* m : mMovies)
        m->setSpeed(fast ? 100 : 50);
}

void CMovieWidget::forceMoviePlayback() {
    if (mMovies.empty() && !mPrefix.isEmpty()) {
        for (const QString& name : mNames) {
            auto* m = new QMovie(QStringLiteral("%1/%2").arg(mPrefix, name));
            m->setSpeed(kCreationSpeed);
            mMovies.push_back(m);
        }
    }
    QMovie* m = movieAt(mCurrent);
    if (!m || !m->isValid())
        return;
    // The animation left behind stops: a label shows one.
    for (QMovie* other : mMovies)
        if (other != m && other->state() != QMovie::NotRunning)
            other->stop();
    setMovie(m);
    adjustSize();
    m->jumpToFrame(0);
    m->start();
    // An animation started while the label is hidden waits at its first frame; showEvent finds it
    // paused and lets it run.
    if (mHiddenPause)
        m->setPaused(true);
}

void CMovieWidget::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (!mHiddenPause)
        return;
    mHiddenPause = false;
    if (QMovie* m = movieAt(mCurrent); m && m->state() == QMovie::Paused)
        m->setPaused(false);
}

void CMovieWidget::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    // Set even when nothing is running, so that forceMoviePlayback also pauses what it starts
    // during the hide.
    mHiddenPause = true;
    if (QMovie* m = movieAt(mCurrent); m && m->state() == QMovie::Running)
        m->setPaused(true);
}
