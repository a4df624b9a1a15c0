// A label that plays one of a list of animated images, chosen and sped up by an editor's slots.
// Once hidden it pauses its animation until it is shown again, so that a hidden editor's reels
// cost nothing; only the chosen animation runs.
#pragma once

#include <QLabel>
#include <QStringList>

#include <vector>

class QMovie;

class CMovieWidget : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString imageFileNameList READ imageFileNameList WRITE setImageFileNameList)
public:
    // A freshly built animation plays this fast until the editor sets its speed.
    static constexpr int kCreationSpeed = 2048;

    explicit CMovieWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMovieWidget() override;

    QString imageFileNameList() const { return mNames.join(QLatin1Char(';')); }
    QString pathPrefix() const { return mPrefix; }
    int currentMovie() const { return mCurrent; }
    int movieCount() const { return int(mMovies.size()); }
    QMovie* movieAt(int index) const;
    QSize sizeHint() const override { return QSize(530, 37); }
    // True while a hide keeps the animation paused.
    bool pausedWhileHidden() const { return mHiddenPause; }

public slots:
    void setImageFileNameList(QString string);
    void setPathPrefix(QString string);
    void toggleMovie(bool oldMovie);
    void playBackSpeed(bool fast);
    void setCurrentMovie(int index);
    void forceMoviePlayback();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void releaseMovies();

    int mCurrent = -1;
    bool mHiddenPause = false;
    QStringList mNames;
    QString mPrefix;
    std::vector<QMovie*> mMovies;
};
