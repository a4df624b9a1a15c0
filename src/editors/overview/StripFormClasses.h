// The widget classes the strip forms are made of, declared once for every strip form's header.
#pragma once

class CCompositeAux;
class CDial;
class CEqCurve;
class CFader;
class CHADial;
class CHotspotLabel;
class CLabelDisplay;
class CNameEditor;
class COnOffButton;
class CPopup;
class CSelectButton;
class CTextSlider;
class CThresholdMeter;
class QFrame;
class QGridLayout;
class QWidget;
class StateDisplayBit;
class StateDisplayWidget;
