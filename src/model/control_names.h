// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every named control of the main window and of the printed parameters
// form, with its kind, in one table. Code that addresses a control takes
// one of these constants, never a text, so a misspelt name does not
// compile; the window test checks that each window control exists with
// its kind.
//
// The lists below are the table: each line names one control as
// X(objectName, kind). They expand into the constants ctl::objectName and
// into kControlTable.

#include <array>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace vudero {

// A control's kind is stored with its name and takes part in equality. The same objectName with
// another kind is therefore another control. The kind written in the lists decides, not the name's
// prefix: PanelSerial and Panel8 are Label, PanelTekEnergi is GroupBox, every RxSpin control is
// LineEdit, and the archive views named StringGridArh* and StringGridE are Table while
// StringGridAD and StringGridKlbr are Grid.
enum class ControlKind {
  Window,       // the main window itself
  Timer,        // a window timer (not a widget)
  Menu,         // a menu of the menu bar
  Action,       // a menu item
  PageControl,  // the tab widget of the pages
  Page,         // one tab page
  Panel,        // a frame that groups controls
  GroupBox,     // a captioned group
  Label,        // a text shown only
  LineEdit,     // an edit (read-only ones show values)
  Combo,        // a combo box
  // Kind of the channel boxes CheckBoxT1..CheckBoxQ, the fault boxes CheckErr1..12 and
  // CheckRegE1..12, SetG1obr, CheckBoxU and the graph boxes CheckBox1..9.
  CheckBox,
  // Kind of the system buttons RadioButtonS0..7 and of the calibration mode buttons
  // RadioButton1..17.
  Radio,
  Button,
  Memo,  // a multi-line text
  ProgressBar,
  Grid,        // a string grid the display writes cell by cell
  Table,       // a model/view table of decoded archive records
  Chart,       // the trend chart
  AboutLabel,  // a label of the About box, which is not part of the window
  PrintLabel,  // a label of the printed parameters form, not part of the window
  Dialog,      // a dialog form itself (dialog_control_names.h)
  SpinBox,     // a number edit with an up-down
  Slider,
  Tree,     // a tree of items
  ListBox,  // a list of text lines
};

// A literal type, so the ctl constants and every array of them are built at compile time. A value
// is only a view plus an enum, cheap to pass by value, as FindControlName and the family arrays
// do.
struct ControlName {
  // Views the string literal made by stringizing the constant's identifier, so it has static
  // storage and the struct owns nothing; ControlValues copies it into a std::string key.
  std::string_view name;  // the objectName
  // Read by InWindow and compared by operator==.
  ControlKind kind;

  // Whether the control lives in the main window (the others belong to
  // forms the display only keeps texts for).
  constexpr bool InWindow() const { return kind != ControlKind::AboutLabel && kind != ControlKind::PrintLabel; }
};

// Name and kind must both match. Within kControlTable a name is already unique, so the kind only
// matters when one side was built by hand: {"Shema", ControlKind::LineEdit} is not equal to
// ctl::Shema, which is a Combo.
constexpr bool operator==(const ControlName& a, const ControlName& b) { return a.name == b.name && a.kind == b.kind; }

// clang-format off
#define VUDERO_FRAME_CONTROLS(X) \
  X(FormCfg, Window) X(Timer1, Timer) X(PageControl1, PageControl)

// Holds only Menu and Action kinds. Identifiers keep their exact spelling, lowercase ones such as
// setMVt included, because the identifier is the objectName.
#define VUDERO_MENU_CONTROLS(X) \
  X(Files, Menu) X(Open, Action) X(Save, Action) X(PrnTek, Action) X(Excel1, Action) \
  X(Excel2, Action) \
  X(ExportCsv, Menu) X(ExportCsvHour, Action) X(ExportCsvDay, Action) X(ExportCsvMonth, Action) \
  X(ExportCsvEvents, Action) \
  X(Commands, Menu) X(ReadTek, Action) X(ReadCycle, Action) X(ReadArch, Action) \
  X(WriteCfg, Action) X(ReWriteCfg, Action) X(PoverkaOn, Action) X(N4, Action) \
  X(AvtoPoisk, Action) \
  X(SetEnergy, Menu) X(setMVt, Action) X(setGkal, Action) X(setGJ, Action) \
  X(Connection, Menu) X(N2, Action) X(MonitorMnu, Action) X(Help, Action) X(AboutMnu, Action)

// The buttons of the two read panels, the progress area and the stop button; ErrCount is
// registered as a Label, not as an edit.
#define VUDERO_READ_PANEL_CONTROLS(X) \
  X(PanelRead, Panel) X(ButtonTek, Button) X(ButtonTekClk, Button) X(ButtonArch, Button) \
  X(SpeedButtonSave, Button) X(SpeedButtonAvtoSearch, Button) \
  X(PanelRead2, Panel) X(ButtonTekInd, Button) X(ButtonArchInd, Button) \
  X(ButtonTekClkInd, Button) \
  X(PanelProgress, Panel) X(ProgressBar, ProgressBar) X(ErrCount, Label) \
  X(PanelStop, Panel) X(StopButton, Button)

// The only list expanded twice: once into kControlTable with all the others and once alone into
// kTitleControls. A control added here therefore appears in both arrays. PanelSerial, PanelVersion
// and PanelSxema are Labels, not Panels.
#define VUDERO_TITLE_CONTROLS(X) \
  X(PanelTitul, Panel) X(LabelVRT, Label) X(RxLabelTitulSxema, Label) X(PanelKontur, Panel) \
  X(RadioButtonS0, Radio) X(RadioButtonS1, Radio) X(RadioButtonS2, Radio) \
  X(RadioButtonS3, Radio) X(RadioButtonS4, Radio) X(RadioButtonS5, Radio) \
  X(RadioButtonS6, Radio) X(RadioButtonS7, Radio) \
  X(PanelSerial, Label) X(RxLabelTitulNumZ, Label) X(RxLabelTitulPO, Label) \
  X(PanelVersion, Label) X(PanelSxema, Label) \
  X(PanelPtk, Panel) X(PanelPTK1, Panel) \
  X(RxLabelPTK1T1, Label) X(Editt1, LineEdit) X(RxLabelPTK1Grad1, Label) \
  X(RxLabelPTK1P1, Label) X(Editp1, LineEdit) X(RxLabelPTK1mpa, Label) \
  X(EditG1v, LineEdit) X(RxLabelPTK1G1, Label) X(EditG1, LineEdit) X(RxLabelPTK1t4as, Label) \
  X(EditTitulV1, LineEdit) X(RxLabelPTK1M1, Label) X(EditTitulM1, LineEdit) \
  X(RxLabelPTK1ton1, Label) \
  X(PanelPTK2, Panel) \
  X(RxLabelPTK2V2, Label) X(EditPTK2V2, LineEdit) X(RxLabel2, Label) \
  X(RxLabelPTK2M2, Label) X(EditPTK2M2, LineEdit) X(RxLabel4, Label) \
  X(RxLabelPTK2G2v, Label) X(EditPTK2G2v, LineEdit) X(RxLabel6, Label) \
  X(RxLabelPTK2G2, Label) X(EditPTK2G2, LineEdit) X(RxLabel7, Label) \
  X(PanelPTK2tp, Panel) \
  X(RxLabelPTK2t2, Label) X(EditPTK2t2, LineEdit) X(RxLabel9, Label) \
  X(RxLabelPTK2p2, Label) X(EditPTK2p2, LineEdit) X(RxLabel11, Label) \
  X(PanelTitulEnergy, Panel) \
  X(EditTitulMwt4, LineEdit) X(EditTitulGkal, LineEdit) X(EditTitulGDg, LineEdit) \
  X(EditTitulMwt, LineEdit) X(EditTitulGk4, LineEdit) X(EditTitulGDg4, LineEdit) \
  X(PanelT, Panel) X(LabelRasxod1, Label) \
  X(PanelXB, Panel) \
  X(RxLabelTitultxw, Label) X(EditTitultxb, LineEdit) X(RxLabelTitulGrad, Label) \
  X(RxLabelTitulpxb, Label) X(EditTitulpxb, LineEdit) X(RxLabelTitulMPa3, Label) \
  X(RxLabelTituldt, Label) X(EditTituldt, LineEdit) X(RxLabelTituldtGrad, Label)

// The read-only edits of the current values page; MemoErr, beside the Errors edit, is the only
// control of kind Memo in the whole table.
#define VUDERO_CURRENT_PAGE_CONTROLS(X) \
  X(TabSheet14, Page) \
  X(GroupBox20, GroupBox) X(LabeledEditTime, LineEdit) X(LabeledEditTimeIBM, LineEdit) \
  X(LabeledEditTimeDif, LineEdit) \
  X(PanelTekEnergi, GroupBox) X(LabeledEditQ, LineEdit) X(LabeledEditQ2, LineEdit) \
  X(LabeledEditQ1, LineEdit) X(LabeledEditW, LineEdit) X(LabeledEditWkal, LineEdit) \
  X(LabeledEditWdg, LineEdit) \
  X(PanelG1, GroupBox) X(LabeledEditG1v, LineEdit) X(LabeledEditG1, LineEdit) \
  X(LabeledEditV1, LineEdit) X(LabeledEditM1, LineEdit) \
  X(PanelG2, GroupBox) X(LabeledEditG2v, LineEdit) X(LabeledEditG2, LineEdit) \
  X(LabeledEditdGv, LineEdit) X(LabeledEditdG, LineEdit) \
  X(PanelIntegr2, GroupBox) X(LabeledEditV2, LineEdit) X(LabeledEditM2, LineEdit) \
  X(GroupBoxTekT, GroupBox) X(LabeledEditT1, LineEdit) X(LabeledEditT2, LineEdit) \
  X(LabeledEditT3, LineEdit) X(LabeledEditdT1T2, LineEdit) X(LabeledEditdeltaT, LineEdit) \
  X(GroupBoxTekP, GroupBox) X(LabeledEditP1, LineEdit) X(LabeledEditP2, LineEdit) \
  X(LabeledEditP3, LineEdit) \
  X(Panel_Tnar, GroupBox) X(LabeledEditTnar, LineEdit) X(LabeledEditTrab, LineEdit) \
  X(LabeledEditTerr, LineEdit) X(LabeledEditTgmin, LineEdit) X(LabeledEditTgmax, LineEdit) \
  X(LabeledEditdT, LineEdit) \
  X(GroupBoxTekD, GroupBox) X(LabeledEdits1, LineEdit) X(LabeledEdits2, LineEdit) \
  X(LabeledEdith1, LineEdit) X(LabeledEdith2, LineEdit) \
  X(GroupBoxTekErr, GroupBox) X(Errors, LineEdit) X(MemoErr, Memo) \
  X(GroupBoxPoverka, GroupBox) X(Poverka, LineEdit) X(Set_poverka, Button) \
  X(Set_poverkaG, Button) X(ButtonPoverkaOff, Button)

// CheckBoxT1..CheckBoxQ are mapped to ChannelMask bits by kChannelBits; CheckErr1..12 and
// CheckRegE1..12 are gathered into kStopBoxes and kRegistrationBoxes. Shema, Du1 and Du2 are the
// combos whose items kSchemeNames and kDuItems hold. Renaming one of these controls makes those
// tables fail to compile rather than silently miss a widget.
#define VUDERO_CONFIG_PAGE_CONTROLS(X) \
  X(TabSheetCfg, Page) \
  X(GroupBoxSxema, GroupBox) X(Shema, Combo) X(ImageTeploSxema, Label) \
  X(PanelDu1, GroupBox) X(Du1, Combo) X(RxSpinEditG1max, LineEdit) \
  X(RxSpinEditG1ust, LineEdit) X(RxSpinEditG1min, LineEdit) X(G1_set, LineEdit) \
  X(LabelG1progr, Label) X(RxSpinEditF1max, LineEdit) X(RxSpinEditKi1, LineEdit) \
  X(ComboBoxModeG, Combo) \
  X(PanelDu2, GroupBox) X(Du2, Combo) X(RxSpinEditG2max, LineEdit) \
  X(RxSpinEditG2ust, LineEdit) X(RxSpinEditG2min, LineEdit) X(G2_set, LineEdit) \
  X(LabelG2progr, Label) X(RxSpinEditF2max, LineEdit) X(RxSpinEditKi2, LineEdit) \
  X(PanelTemperatur, GroupBox) X(TemperatureK0, Combo) X(T1_set, LineEdit) \
  X(T2_set, LineEdit) X(LabelT2progr, Label) X(T3_set, LineEdit) X(LabelT3progr, Label) \
  X(dTmin, LineEdit) X(LabeldTprogr, Label) X(T1dogov, LineEdit) X(T2dogov, LineEdit) \
  X(PanelMonometrov, GroupBox) X(p_cfg, Combo) X(P1_set, LineEdit) X(P2_set, LineEdit) \
  X(LabelP2progr, Label) X(P3_set, LineEdit) X(LabelP3progr, Label) \
  X(RxSpinPmax0, LineEdit) X(RxSpinPmax1, LineEdit) X(LabelP2max, Label) \
  X(P1dogov, LineEdit) X(P2dogov, LineEdit) X(LabelP2dogov, Label) \
  X(GroupBoxDevice, GroupBox) X(LabeledEditZavNum, LineEdit) X(CB_Addr, LineEdit) \
  X(CB_Baud, Combo) \
  X(CheckBoxT1, CheckBox) X(CheckBoxT2, CheckBox) X(CheckBoxT3, CheckBox) \
  X(CheckBoxP1, CheckBox) X(CheckBoxP2, CheckBox) X(CheckBoxP3, CheckBox) \
  X(CheckBoxG1, CheckBox) X(CheckBoxG2, CheckBox) X(CheckBoxQ, CheckBox) \
  X(CheckErr1, CheckBox) X(CheckErr2, CheckBox) X(CheckErr3, CheckBox) \
  X(CheckErr4, CheckBox) X(CheckErr5, CheckBox) X(CheckErr6, CheckBox) \
  X(CheckErr7, CheckBox) X(CheckErr8, CheckBox) X(CheckErr9, CheckBox) \
  X(CheckErr10, CheckBox) X(CheckErr11, CheckBox) X(CheckErr12, CheckBox) \
  X(CheckRegE1, CheckBox) X(CheckRegE2, CheckBox) X(CheckRegE3, CheckBox) \
  X(CheckRegE4, CheckBox) X(CheckRegE5, CheckBox) X(CheckRegE6, CheckBox) \
  X(CheckRegE7, CheckBox) X(CheckRegE8, CheckBox) X(CheckRegE9, CheckBox) \
  X(CheckRegE10, CheckBox) X(CheckRegE11, CheckBox) X(CheckRegE12, CheckBox)

// The indicator page: line edits plus the two combos ComboBoxRSVRT and ComboBoxEdVRT.
#define VUDERO_INDICATOR_PAGE_CONTROLS(X) \
  X(TabSheetVRT_I, Page) X(PanelVRTi, Panel) \
  X(LabeledEditTimeVRT, LineEdit) X(LabeledEditDataVRT, LineEdit) \
  X(LabeledEditSadrVRT, LineEdit) X(ComboBoxRSVRT, Combo) X(LabeledEditNVRT, LineEdit) \
  X(LabeledEditWEBVRT, LineEdit) X(LabeledEditIPVRT, LineEdit) \
  X(LabeledEditMaskVRT, LineEdit) X(LabeledEditPortVRT, LineEdit) \
  X(LabeledEditZigBeeVRT, LineEdit) X(LabeledEditZadrVRT, LineEdit) \
  X(ComboBoxEdVRT, Combo) X(LabeledEditHoursVRT, LineEdit) X(LabeledEditDayVRT, LineEdit) \
  X(LabeledEditMonVRT, LineEdit) X(LabeledEditSobVRT, LineEdit)

// Each archive page pairs a Page with one Table-kind view, despite the StringGrid prefix of the
// names. Only StringGridAD and StringGridKlbr on the service page are of kind Grid.
#define VUDERO_ARCHIVE_PAGE_CONTROLS(X) \
  X(TabSheetHour, Page) X(StringGridArhHour, Table) \
  X(TabSheetDay, Page) X(StringGridArhDay, Table) \
  X(TabSheetMon, Page) X(StringGridArhMon, Table) \
  X(TabSheetEvents, Page) X(StringGridE, Table)

// CheckBox1..9 are not gathered into any array, unlike the numbered families at the end of this
// header, so each must be named by its own constant.
#define VUDERO_GRAPH_PAGE_CONTROLS(X) \
  X(TabSheetGraph, Page) X(PanelGrafPrint, Panel) X(Button2, Button) X(MakeTxtOut, Panel) \
  X(DBChart2, Chart) \
  X(CheckBox1, CheckBox) X(CheckBox2, CheckBox) X(CheckBox3, CheckBox) \
  X(CheckBox4, CheckBox) X(CheckBox5, CheckBox) X(CheckBox6, CheckBox) \
  X(CheckBox7, CheckBox) X(CheckBox8, CheckBox) X(CheckBox9, CheckBox)

// ModeG1 is a LineEdit but ModeG2 a Combo. The twelve Qcfg combos take the items of
// kCoefficientItems. RadioButton1..17 form kCalibrationModeButtons, and the TCNT3_int4, Panel,
// Ad_diviation, ad_last, EAD and ECFG groups form the arrays at the end of this header.
#define VUDERO_SERVICE_PAGE_CONTROLS(X) \
  X(TabSheetServ, Page) X(NextSerial, Button) X(SetTime, Button) X(Button3, Button) \
  X(Button4, Button) X(ClrStat, Button) X(Reset, Button) \
  X(GroupBoxLimits, GroupBox) X(RxSpinG1_max, LineEdit) X(RxSpinG1_max_err, LineEdit) \
  X(RxSpinG1_min, LineEdit) X(RxSpinF1_max, LineEdit) X(RxSpinKi1, LineEdit) \
  X(RxSpinthreshold, LineEdit) X(RxSpinG2_max, LineEdit) X(RxSpinG2_max_err, LineEdit) \
  X(RxSpinG2_min, LineEdit) X(RxSpinF2_max, LineEdit) X(RxSpinKi2, LineEdit) \
  X(RxSpinTestF1out, LineEdit) X(ModeG1, LineEdit) X(ModeG2, Combo) \
  X(RxSpinDebug, LineEdit) X(SerialN, LineEdit) \
  X(Qcfg1_1, Combo) X(Qcfg1_2, Combo) X(Qcfg1_3, Combo) \
  X(Qcfg2_1, Combo) X(Qcfg2_2, Combo) X(Qcfg2_3, Combo) \
  X(QcfgG2gr1_1, Combo) X(QcfgG2gr1_2, Combo) X(QcfgG2gr1_3, Combo) \
  X(QcfgG2gr2_1, Combo) X(QcfgG2gr2_2, Combo) X(QcfgG2gr2_3, Combo) \
  X(SetG1obr, CheckBox) \
  X(GroupBoxDiag, GroupBox) \
  X(TCNT3_int4_0, Label) X(TCNT3_int4_1, Label) X(TCNT3_int4_2, Label) \
  X(TCNT3_int4_3, Label) \
  X(Panel8, Label) X(Panel16, Label) X(Panel18, Label) X(Panel22, Label) \
  X(Ad_diviation0, Label) X(Ad_diviation1, Label) X(Ad_diviation2, Label) \
  X(Ad_diviation5, Label) \
  X(ad_last0, Label) X(ad_last1, Label) X(ad_last2, Label) X(ad_last3, Label) \
  X(EAD0, Label) X(EAD1, Label) X(EAD2, Label) X(EAD3, Label) X(EAD4, Label) \
  X(EAD5, Label) \
  X(ad_cnt_old1, Label) X(ad_cnt_old2, Label) X(i2c_err, Label) \
  X(izm_rt1, Label) X(izm_rt2, Label) X(izm_rt5, Label) \
  X(s1, Label) X(s2, Label) X(h1, Label) X(h2, Label) \
  X(f2, LineEdit) X(PanelSKO, LineEdit) \
  X(GroupBoxAdc, GroupBox) \
  X(ECFG0, LineEdit) X(ECFG1, LineEdit) X(ECFG2, LineEdit) X(ECFG3, LineEdit) \
  X(ECFG4, LineEdit) X(ECFG5, LineEdit) X(ECFG6, LineEdit) X(ECFG7, LineEdit) \
  X(RxSpinEditGain, LineEdit) X(RxSpinEditChl, LineEdit) X(CheckBoxU, CheckBox) \
  X(StringGridAD, Grid) \
  X(RadioButton1, Radio) X(RadioButton2, Radio) X(RadioButton3, Radio) \
  X(RadioButton4, Radio) X(RadioButton5, Radio) X(RadioButton6, Radio) \
  X(RadioButton7, Radio) X(RadioButton8, Radio) X(RadioButton9, Radio) \
  X(RadioButton10, Radio) X(RadioButton11, Radio) X(RadioButton12, Radio) \
  X(RadioButton13, Radio) X(RadioButton14, Radio) X(RadioButton15, Radio) \
  X(RadioButton16, Radio) X(RadioButton17, Radio) \
  X(StringGridKlbr, Grid)

// AboutLabel makes InWindow false: these two are registered for their texts, not as window
// widgets.
#define VUDERO_ABOUT_CONTROLS(X) X(Label5, AboutLabel) X(VerPO, AboutLabel)

// Value labels of the printed form and, where the display enables them
// together, their caption labels (value name + "Cap").
#define VUDERO_PRINT_LABELS(X) \
  X(QRLabelTitl, PrintLabel) X(QRLabelSystem, PrintLabel) X(QRLabelPO, PrintLabel) \
  X(QRLabelZavNom, PrintLabel) X(QRLabelShema, PrintLabel) \
  X(QRLabelDu1, PrintLabel) X(QRLabelG1max, PrintLabel) X(QRLabelG1Umax, PrintLabel) \
  X(QRLabelG1Umin, PrintLabel) X(QRLabelG1set, PrintLabel) X(QRLabelF1max, PrintLabel) \
  X(QRLabelKi1, PrintLabel) X(QRLabelModeG, PrintLabel) X(QRLabelV1, PrintLabel) \
  X(QRLabelM1, PrintLabel) X(QRLabelG1v, PrintLabel) X(QRLabelG1t, PrintLabel) \
  X(QRLabelDu2, PrintLabel) X(QRLabelG2max, PrintLabel) X(QRLabelG2Umax, PrintLabel) \
  X(QRLabelG2Umin, PrintLabel) X(QRLabelG2set, PrintLabel) X(QRLabelF2max, PrintLabel) \
  X(QRLabelKi2, PrintLabel) X(QRLabelV2, PrintLabel) X(QRLabelM2, PrintLabel) \
  X(QRLabelG2v, PrintLabel) X(QRLabelG2t, PrintLabel) \
  X(QRLabelTsp, PrintLabel) X(QRLabelT1, PrintLabel) X(QRLabelT2, PrintLabel) \
  X(QRLabelT3, PrintLabel) X(QRLabeldTmin, PrintLabel) X(QRLabel_T1, PrintLabel) \
  X(QRLabel_T2, PrintLabel) X(QRLabel_T3, PrintLabel) X(QRLabel_T12, PrintLabel) \
  X(QRLabelPcfg, PrintLabel) X(QRLabelP1, PrintLabel) X(QRLabelP2, PrintLabel) \
  X(QRLabelP3, PrintLabel) X(QRLabelP1max, PrintLabel) X(QRLabelP2max, PrintLabel) \
  X(QRLabelP1dogov, PrintLabel) X(QRLabelP2dogov, PrintLabel) X(QRLabel_P1, PrintLabel) \
  X(QRLabel_P2, PrintLabel) X(QRLabel_P3, PrintLabel) \
  X(QRLabelQvt, PrintLabel) X(QRLabelQkal, PrintLabel) X(QRLabelQdg, PrintLabel) \
  X(QRLabelWvt, PrintLabel) X(QRLabelWkal, PrintLabel) X(QRLabelWdg, PrintLabel) \
  X(QRLabelTnar, PrintLabel) X(QRLabelTrab, PrintLabel) X(QRLabelTtex, PrintLabel) \
  X(QRLabelTgmin, PrintLabel) X(QRLabelTgmax, PrintLabel) X(QRLabeldT, PrintLabel) \
  X(QRLabel_Err, PrintLabel) \
  X(QRLabelQvtCap, PrintLabel) X(QRLabelQkalCap, PrintLabel) X(QRLabelQdgCap, PrintLabel) \
  X(QRLabelWvtCap, PrintLabel) X(QRLabelWkalCap, PrintLabel) X(QRLabelWdgCap, PrintLabel) \
  X(QRLabelDu2Cap, PrintLabel) X(QRLabelG2maxCap, PrintLabel) \
  X(QRLabelG2UmaxCap, PrintLabel) X(QRLabelG2UminCap, PrintLabel) \
  X(QRLabelG2setCap, PrintLabel) X(QRLabelF2maxCap, PrintLabel) X(QRLabelKi2Cap, PrintLabel) \
  X(QRLabelV2Cap, PrintLabel) X(QRLabelM2Cap, PrintLabel) X(QRLabelG2vCap, PrintLabel) \
  X(QRLabelG2tCap, PrintLabel) X(QRLabel_T12Cap, PrintLabel) X(QRLabel_T2Cap, PrintLabel) \
  X(QRLabel_T3Cap, PrintLabel) X(QRLabel_P2Cap, PrintLabel) X(QRLabel_P3Cap, PrintLabel) \
  X(QRLabelT2Cap, PrintLabel) X(QRLabelT3Cap, PrintLabel) X(QRLabelP2Cap, PrintLabel) \
  X(QRLabelP3Cap, PrintLabel) X(QRLabelP2maxCap, PrintLabel) X(QRLabelP2dogovCap, PrintLabel)

// The order of the lists here is the order of kControlTable. A new list must also be added here,
// or its controls get no ctl constant and no table entry.
#define VUDERO_ALL_CONTROLS(X) \
  VUDERO_FRAME_CONTROLS(X) VUDERO_MENU_CONTROLS(X) VUDERO_READ_PANEL_CONTROLS(X) \
  VUDERO_TITLE_CONTROLS(X) VUDERO_CURRENT_PAGE_CONTROLS(X) VUDERO_CONFIG_PAGE_CONTROLS(X) \
  VUDERO_INDICATOR_PAGE_CONTROLS(X) VUDERO_ARCHIVE_PAGE_CONTROLS(X) \
  VUDERO_GRAPH_PAGE_CONTROLS(X) VUDERO_SERVICE_PAGE_CONTROLS(X) VUDERO_ABOUT_CONTROLS(X) \
  VUDERO_PRINT_LABELS(X)
// clang-format on

namespace ctl {
// #id turns the identifier into the objectName, so every objectName must be a valid C++
// identifier, and a name listed twice is a redefinition that stops the build. inline constexpr
// gives one object per constant across translation units.
#define VUDERO_CONTROL_CONSTANT(id, k) inline constexpr ControlName id{#id, ControlKind::k};
// Expands every list once, giving one constant per X entry; for example, ctl::Shema has the name
// "Shema" and the kind Combo.
VUDERO_ALL_CONTROLS(VUDERO_CONTROL_CONSTANT)
#undef VUDERO_CONTROL_CONSTANT
}  // namespace ctl

// Expands to ctl::id followed by a comma, so each braced list ends in a trailing comma, which
// aggregate initialization accepts.
#define VUDERO_CONTROL_ENTRY(id, k) ctl::id,
// Copies of the constants in list order, with the array size deduced from the lists;
// FindControlName builds its lookup map from this array.
inline constexpr ControlName kControlTable[] = {VUDERO_ALL_CONTROLS(VUDERO_CONTROL_ENTRY)};
// The title area's controls alone.
inline constexpr ControlName kTitleControls[] = {VUDERO_TITLE_CONTROLS(VUDERO_CONTROL_ENTRY)};
#undef VUDERO_CONTROL_ENTRY

// Prints the objectName (test messages).
std::ostream& operator<<(std::ostream& out, const ControlName& c);

// The registered control of an objectName; nothing for a name the table
// does not hold. For code that receives names from outside (the widgets).
std::optional<ControlName> FindControlName(std::string_view objectName);

// Numbered families, in the order of their numbers.
namespace ctl {
// CheckErr1..12 and CheckRegE1..12: box n is bit n - 1 of the fault mask.
inline constexpr std::array<ControlName, 12> kStopBoxes{CheckErr1, CheckErr2,  CheckErr3,  CheckErr4,
                                                        CheckErr5, CheckErr6,  CheckErr7,  CheckErr8,
                                                        CheckErr9, CheckErr10, CheckErr11, CheckErr12};
// Same rule as kStopBoxes: index i is bit i. For example, CheckRegE3 sits at index 2, which is bit
// 2 of RegistrationMask, whose caption in kFaultBitCaptions is "G1min".
inline constexpr std::array<ControlName, 12> kRegistrationBoxes{CheckRegE1, CheckRegE2,  CheckRegE3,  CheckRegE4,
                                                                CheckRegE5, CheckRegE6,  CheckRegE7,  CheckRegE8,
                                                                CheckRegE9, CheckRegE10, CheckRegE11, CheckRegE12};
// RadioButtonS0..7: the systems 1..8 of an indicator.
inline constexpr std::array<ControlName, 8> kSystemButtonNames{RadioButtonS0, RadioButtonS1, RadioButtonS2,
                                                               RadioButtonS3, RadioButtonS4, RadioButtonS5,
                                                               RadioButtonS6, RadioButtonS7};
// RadioButton1..17: the calibration modes 1..17.
inline constexpr std::array<ControlName, 17> kCalibrationModeButtons{
    RadioButton1,  RadioButton2,  RadioButton3,  RadioButton4,  RadioButton5,  RadioButton6,
    RadioButton7,  RadioButton8,  RadioButton9,  RadioButton10, RadioButton11, RadioButton12,
    RadioButton13, RadioButton14, RadioButton15, RadioButton16, RadioButton17};
// TCNT3_int4_0..3 in suffix order, so index i matches suffix i.
inline constexpr std::array<ControlName, 4> kCaptureCounters{TCNT3_int4_0, TCNT3_int4_1, TCNT3_int4_2, TCNT3_int4_3};
// Panel8, Panel16, Panel18 and Panel22 have no 0..3 suffix; their index is only their position in
// this array.
inline constexpr std::array<ControlName, 4> kCaptureDifferences{Panel8, Panel16, Panel18, Panel22};
// The ADC deviations of inputs 0, 1, 2 and 5.
inline constexpr std::array<ControlName, 4> kAdDeviations{Ad_diviation0, Ad_diviation1, Ad_diviation2, Ad_diviation5};
// Four labels ad_last0..3, while kAdcReadings below holds six.
inline constexpr std::array<ControlName, 4> kAdLast{ad_last0, ad_last1, ad_last2, ad_last3};
// EAD0..5 in suffix order, index i matching suffix i.
inline constexpr std::array<ControlName, 6> kAdcReadings{EAD0, EAD1, EAD2, EAD3, EAD4, EAD5};
// ECFG0..7 in suffix order; as LineEdit controls, their values are held in ControlValue::text.
inline constexpr std::array<ControlName, 8> kAdcRegisterGroups{ECFG0, ECFG1, ECFG2, ECFG3, ECFG4, ECFG5, ECFG6, ECFG7};
}  // namespace ctl

}  // namespace vudero
