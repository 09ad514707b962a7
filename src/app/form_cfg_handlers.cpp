// SPDX-License-Identifier: Apache-2.0
// The window's handlers: each hands its command to the controller of its
// use case.

#include "app/controllers/display_controller.h"
#include "app/controllers/file_controller.h"
#include "app/controllers/help_controller.h"
#include "app/controllers/operation_controller.h"
#include "app/controllers/print_controller.h"
#include "app/controllers/report_controller.h"
#include "app/controllers/service_controller.h"
#include "app/form_cfg.h"

namespace vudero {

// Reads, searches, Stop and the poll go to operations_ with their arguments unchanged, so any busy
// check or cycle handling belongs to that controller.
void TFormCfg::ReadTekClick(bool bySender) { operations_->ReadCurrent(bySender); }
void TFormCfg::ReadCycleClick() { operations_->ReadCurrentInCycle(); }
void TFormCfg::ButtonTekIndClick() { operations_->ReadIndicator(); }
void TFormCfg::ButtonTekClkIndClick() { operations_->ReadIndicatorInCycle(); }
void TFormCfg::ReadArchClick() { operations_->ReadArchive(); }
void TFormCfg::ButtonArchIndClick() { operations_->ReadIndicatorArchive(); }
void TFormCfg::AvtoPoiskClick(bool bySender) { operations_->SearchAddress(bySender); }
void TFormCfg::StopButtonClick() { operations_->Stop(); }
void TFormCfg::ReturnToIdle() { operations_->ReturnToIdle(); }
// Each Timer1 tick becomes a poll; operations_ decides when the running command is finished.
void TFormCfg::Timer1Timer() { operations_->Poll(); }

// Service writes go through services_->Run, with the ServiceEntry naming the write.
void TFormCfg::WriteCfgClick(ServiceEntry entry) { services_->Run(entry); }
// WriteClick is the only command handler here that returns a value: whatever EncodeControls
// returns.
bool TFormCfg::WriteClick() { return services_->EncodeControls(); }
void TFormCfg::PoverkaClk(VerificationRun run) {
  // Flow maps to FlowVerification; any other run maps to HeatVerification.
  services_->Run(run == VerificationRun::Flow ? ServiceEntry::FlowVerification : ServiceEntry::HeatVerification);
}
void TFormCfg::PoverkaOnClick() { services_->ToggleVerificationGroup(); }
void TFormCfg::ButtonPoverkaOffClick() { services_->HideVerificationGroup(); }
void TFormCfg::SetTimeClick() { services_->Run(ServiceEntry::SetTime); }
// Button3 moves the device clock forward and Button4 moves it back.
void TFormCfg::Button3Click() { services_->Run(ServiceEntry::ClockForward); }
void TFormCfg::Button4Click() { services_->Run(ServiceEntry::ClockBack); }
void TFormCfg::ClrStatClick() { services_->Run(ServiceEntry::ClearArchives); }
void TFormCfg::SerialNClick() { services_->TakeSerialEntry(); }
void TFormCfg::NextSerialClick() { services_->Run(ServiceEntry::NextSerial); }
void TFormCfg::ResetClick() { services_->Run(ServiceEntry::Reset); }
void TFormCfg::SetDialogs(Dialogs dialogs) { services_->SetDialogs(std::move(dialogs)); }

// display_ is dereferenced without a check, so it must already exist when ChSys or
// RadioButtonS0Click runs.
void TFormCfg::ChSys() { display_->Refresh(); }
void TFormCfg::RadioButtonS0Click(int system) { display_->ChooseSystem(system); }

void TFormCfg::HelpClick() { help_->ShowHelp(); }
// Help returns nullptr while help_ is unset, whereas HelpClick, AboutMnuClick, AboutBox and
// SetProgramFile dereference it directly.
HelpWindow* TFormCfg::Help() const { return help_ ? help_->Help() : nullptr; }
void TFormCfg::AboutMnuClick() { help_->ShowAbout(); }
TAboutBox& TFormCfg::AboutBox() { return help_->AboutBox(); }
void TFormCfg::SetProgramFile(std::string path) { help_->SetProgramFile(std::move(path)); }

// Data-file, text-export and CSV commands go to files_, with names and kinds passed through.
void TFormCfg::SaveClick() { files_->Save(); }
void TFormCfg::OpenClick() { files_->ChooseAndOpen(); }
void TFormCfg::OpenDataFile(const QString& name) { files_->Open(name); }
void TFormCfg::SaveDataFileAs(const QString& name) { files_->SaveAs(name); }
void TFormCfg::LoadDataFile(const QString& name) { files_->Load(name); }
void TFormCfg::MakeTxtOutClick() { files_->WriteTxtOut(); }
void TFormCfg::ExportCsvClick(ArchiveTableKind kind) { files_->ExportCsv(kind); }
void TFormCfg::SaveArchiveCsv(ArchiveTableKind kind, const QString& name) { files_->SaveArchiveCsv(kind, name); }

// Preview and chart printing go to printing_; the callables set below are moved into it.
void TFormCfg::PrnTekClick() { printing_->PreviewParamsForm(); }
void TFormCfg::Button2Click() { printing_->PrintChart(); }
void TFormCfg::SetPreviewShower(std::function<void(QPrintPreviewDialog&)> show) {
  printing_->SetPreviewShower(std::move(show));
}
void TFormCfg::SetPrinterQuestion(PrinterQuestion ask) { printing_->SetPrinterQuestion(std::move(ask)); }

// Excel1Click goes to AskAndBuild, while ExcelPrintClick goes straight to Build.
void TFormCfg::Excel1Click() { reports_->AskAndBuild(); }
void TFormCfg::ExcelPrintClick() { reports_->Build(); }
// ReportParams returns nullptr while reports_ is unset; the setters below dereference it directly.
TFormReportParams* TFormCfg::ReportParams() const { return reports_ ? reports_->Params() : nullptr; }
void TFormCfg::SetReportOpener(std::function<bool(const QString&)> open) { reports_->SetOpener(std::move(open)); }
void TFormCfg::SetReportFolder(const QString& folder) { reports_->SetFolder(folder); }

}  // namespace vudero
