// Drives a selection button for patches kept on the destination side: it searches blocks of
// destination addresses for the value that stands for the current channel, selects the matching
// items, writes the channel's value into a chosen destination (clearing the old ones) and watches
// every searched address so that a change made anywhere shows at once.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CPopup;
class CSimpleNotifier;
class IMemAPI;

class CSearchablePopup : public QObject {
    Q_OBJECT
public:
    // One block of destinations: parameters first .. first + count - 1 of one element on channels
    // firstChannel .. channelEnd - 1.
    struct searchCriteria {
        int element = 0;
        int firstParam = 0;
        int paramCount = 0;
        int channelEnd = 0;
        // The block's named address without channel digits; "%1" stands for the 1-based index.
        QString address;
        int valueOffset = 0;
        // From this current channel on (0: never) thresholdOffset replaces valueOffset.
        unsigned short threshold = 0;
        unsigned short thresholdOffset = 0;
        int firstChannel = 0;

        int channels() const { return channelEnd > firstChannel ? channelEnd - firstChannel : 0; }
        int itemCount() const { return paramCount > 0 ? channels() * paramCount : 0; }
        // The value that stands for channel ch.
        int valueFor(int ch) const {
            return ch + (threshold != 0 && ch >= threshold ? thresholdOffset : valueOffset);
        }
    };
    struct searchResult {
        int element = 0;
        int param = 0;
        int channel = 0;
        int item = 0;
    };

    explicit CSearchablePopup(QObject* parent = nullptr);
    ~CSearchablePopup() override;

    void setPopup(CPopup* popup, bool raw);
    CPopup* popup() const;
    IMemAPI* memapi() const;

    void appendSearchRule(int element, int firstParam, int paramCount, int channelEnd, const QString& address,
                          int valueOffset, unsigned short threshold = 0, unsigned short thresholdOffset = 0);
    void appendSearchRule(int element, int firstParam, int paramCount, int channelEnd, int firstChannel,
                          const QString& address, int valueOffset, unsigned short threshold = 0,
                          unsigned short thresholdOffset = 0);
    const QList<searchCriteria>& rules() const;

    void connectMemAPI(IMemAPI* memAPI);
    void updateConnections();
    const QList<CSimpleNotifier*>& notifiers() const;

    void setChannelServer(CSimpleNotifier* server);
    CSimpleNotifier* channelServer() const;
    void setChannel(int channel);
    int currentChannel() const;

    void syncPopup(int channel);
    void blockUpdates(bool on);
    bool blocked() const;
    void useNamedAddress(bool on, const QString& address);
    bool namedAddressMode() const;

    // Writes the channel's value into the destination of item (clearing as the mode asks); false
    // without a memory interface.
    bool setChannelValue(int item, int channel);
    // Writes 0 into every destination that holds the channel's value; false without an interface.
    bool clear(int channel);
    // Appends every destination holding value (+ the rule's offset) to results, or only the first;
    // answers the number of matches minus 1 (-1 for none or without an interface).
    int searchAddresses(const QList<searchCriteria>& rules, int value, QList<searchResult>& results,
                        bool firstOnly) const;

public slots:
    void setValue(int item);
    void changeUpdate(int);

private:
    class CSearchablePopupPrivateData;
    void connectPopup();
    void disconnectPopup();
    void write(int element, int param, int channel, int value);

    CSearchablePopupPrivateData* d;
};
