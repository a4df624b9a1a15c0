/*
 * Offers the scene's own fields as Qt properties on top of the entry handling inherited from the
 * base. The patch links and the GPI outputs are thin inline wrappers: each passes a selector or an
 * output index to one getter and one setter shared by its group, so a rule placed in the helper
 * holds for the whole group. The MIDI, remote and transport fields also have members here, and
 * their getters are not const.
 */
#pragma once

#include "CToralLibInfoBase.h"

// A scene entry: the base's properties and the scene's own fields (links, comment, MIDI message,
// GPI outputs, remote and transport, focus recall and fade time). Every write adds an undo record
// and then stamps the entry with the current date and time, or writes its own date back.
class CToralLibInfo : public CToralLibInfoBase {
    Q_OBJECT
    Q_PROPERTY(int lib_in_patch_num READ lib_in_patch_num WRITE set_lib_in_patch_num)
    Q_PROPERTY(QString lib_in_patch_string READ lib_in_patch_string)
    Q_PROPERTY(int lib_out_patch_num READ lib_out_patch_num WRITE set_lib_out_patch_num)
    Q_PROPERTY(QString lib_out_patch_string READ lib_out_patch_string)
    Q_PROPERTY(int lib_ha_patch_num READ lib_ha_patch_num WRITE set_lib_ha_patch_num)
    Q_PROPERTY(QString lib_ha_patch_string READ lib_ha_patch_string)
    Q_PROPERTY(QString lib_comment READ lib_comment WRITE set_lib_comment)
    Q_PROPERTY(QByteArray lib_midi_msg READ lib_midi_msg WRITE set_lib_midi_msg)
    Q_PROPERTY(bool lib_tx_on READ lib_tx_on WRITE set_lib_tx_on)
    Q_PROPERTY(int lib_gpi_0 READ lib_gpi_0 WRITE set_lib_gpi_0)
    Q_PROPERTY(int lib_gpi_1 READ lib_gpi_1 WRITE set_lib_gpi_1)
    Q_PROPERTY(int lib_gpi_2 READ lib_gpi_2 WRITE set_lib_gpi_2)
    Q_PROPERTY(int lib_gpi_3 READ lib_gpi_3 WRITE set_lib_gpi_3)
    Q_PROPERTY(int lib_gpi_4 READ lib_gpi_4 WRITE set_lib_gpi_4)
    Q_PROPERTY(int lib_gpi_5 READ lib_gpi_5 WRITE set_lib_gpi_5)
    Q_PROPERTY(int lib_gpi_6 READ lib_gpi_6 WRITE set_lib_gpi_6)
    Q_PROPERTY(int lib_gpi_7 READ lib_gpi_7 WRITE set_lib_gpi_7)
    Q_PROPERTY(int lib_gpi_8 READ lib_gpi_8 WRITE set_lib_gpi_8)
    Q_PROPERTY(int lib_gpi_9 READ lib_gpi_9 WRITE set_lib_gpi_9)
    Q_PROPERTY(int lib_gpi_10 READ lib_gpi_10 WRITE set_lib_gpi_10)
    Q_PROPERTY(int lib_gpi_11 READ lib_gpi_11 WRITE set_lib_gpi_11)
    Q_PROPERTY(int lib_transport READ lib_transport WRITE set_lib_transport)
    Q_PROPERTY(QString lib_transport_string READ lib_transport_string)
    Q_PROPERTY(int lib_remote READ lib_remote WRITE set_lib_remote)
    Q_PROPERTY(QString lib_remote_string READ lib_remote_string)
    Q_PROPERTY(int lib_focusrecall READ lib_focusrecall WRITE set_lib_focusrecall)
    Q_PROPERTY(bool lib_fadetime_level_on READ lib_fadetime_level_on WRITE set_lib_fadetime_level_on)
    Q_PROPERTY(int lib_fadetime_master READ lib_fadetime_master WRITE set_lib_fadetime_master)

public:
    // Display tables of the remote devices and the transport commands.
    static constexpr int kRemoteTable = 258;
    static constexpr int kTransportTable = 259;
    // A Qt property takes no index, so each output has a property, a getter and a slot of its own,
    // numbered 0 to 11. Changing this count alone adds or removes none of them.
    static constexpr int kGPIOutputs = 12;
    static constexpr int kMIDICacheMax = 120;

    using CToralLibInfoBase::CToralLibInfoBase;

    // The number and the title of a link are looked up with the same selector. Keep the pair in
    // step, or the text would describe another link than the number.
    int lib_in_patch_num() const { return link(eIn); }
    QString lib_in_patch_string() const { return linkTitle(eIn); }
    int lib_out_patch_num() const { return link(eOut); }
    QString lib_out_patch_string() const { return linkTitle(eOut); }
    int lib_ha_patch_num() const { return link(eHA); }
    QString lib_ha_patch_string() const { return linkTitle(eHA); }
    QString lib_comment() const;
    // Not const, unlike lib_comment, so a caller that holds only a const entry cannot read this
    // field or the transmit, transport and remote ones.
    QByteArray lib_midi_msg();
    bool lib_tx_on();
    // The index passed on is the number in the property's name, counted from 0, so lib_gpi_11 is
    // the twelfth output.
    int lib_gpi_0() const { return gpi(0); }
    int lib_gpi_1() const { return gpi(1); }
    int lib_gpi_2() const { return gpi(2); }
    int lib_gpi_3() const { return gpi(3); }
    int lib_gpi_4() const { return gpi(4); }
    int lib_gpi_5() const { return gpi(5); }
    int lib_gpi_6() const { return gpi(6); }
    int lib_gpi_7() const { return gpi(7); }
    int lib_gpi_8() const { return gpi(8); }
    int lib_gpi_9() const { return gpi(9); }
    int lib_gpi_10() const { return gpi(10); }
    int lib_gpi_11() const { return gpi(11); }
    int lib_transport();
    QString lib_transport_string();
    int lib_remote();
    QString lib_remote_string();
    int lib_focusrecall() const;
    bool lib_fadetime_level_on() const;
    int lib_fadetime_master() const;

public slots:
    // A link is changed by number only: the matching string properties have no WRITE, and their
    // text follows from the link.
    void set_lib_in_patch_num(int value) { setLink(eIn, value); }
    void set_lib_out_patch_num(int value) { setLink(eOut, value); }
    void set_lib_ha_patch_num(int value) { setLink(eHA, value); }
    void set_lib_comment(const QString& comment);
    void set_lib_midi_msg(const QByteArray& message);
    void set_lib_tx_on(bool on);
    void set_lib_gpi_0(int value) { setGpi(0, value); }
    void set_lib_gpi_1(int value) { setGpi(1, value); }
    void set_lib_gpi_2(int value) { setGpi(2, value); }
    void set_lib_gpi_3(int value) { setGpi(3, value); }
    void set_lib_gpi_4(int value) { setGpi(4, value); }
    void set_lib_gpi_5(int value) { setGpi(5, value); }
    void set_lib_gpi_6(int value) { setGpi(6, value); }
    void set_lib_gpi_7(int value) { setGpi(7, value); }
    void set_lib_gpi_8(int value) { setGpi(8, value); }
    void set_lib_gpi_9(int value) { setGpi(9, value); }
    void set_lib_gpi_10(int value) { setGpi(10, value); }
    void set_lib_gpi_11(int value) { setGpi(11, value); }
    void set_lib_transport(int value);
    void set_lib_remote(int value);
    void set_lib_focusrecall(int value);
    void set_lib_fadetime_level_on(bool on);
    void set_lib_fadetime_master(int value);

private:
    // Tells the link helpers which of the three patch links to work on. A new link needs an
    // enumerator here as well as its own properties and wrappers.
    enum ELink { eIn, eOut, eHA };
    int link(ELink which) const;
    void setLink(ELink which, int value);
    QString linkTitle(ELink which) const;
    int gpi(int output) const;
    void setGpi(int output, int value);
    // Neither MIDI helper takes or returns a message, so what they read or write has to pass
    // through the members of the entry.
    void refreshMIDI();
    void writeMIDI();
    void refreshRemote();
    // The table is given by number, as in kRemoteTable and kTransportTable, so one helper can
    // serve both string properties.
    QString displayString(int table, int value);

    // The constructors are inherited from the base, so these initialisers alone give the members
    // their first values: transmit off, an empty message and 0 for remote and transport.
    bool mTransmit = false;
    QByteArray mMIDI;
    std::int32_t mRemote = 0;
    std::int32_t mTransport = 0;
};
