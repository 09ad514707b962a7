// The display pass and what the window shows for the device kind.

#include <QLabel>
#include <QTableWidget>

#include "app/form_cfg.h"
#include "app/main_pages.h"
#include "app/pages/archive_page.h"
#include "app/pages/indicator_page.h"
#include "app/read_panels.h"
#include "app/title_panel.h"
#include "link/data_module.h"
#include "model/image_loading.h"
#include "shell/image_steps.h"

namespace vudero {

void TFormCfg::ChSys() {
  auto& images = dt_->Images;
  // In indicator mode the images always reflect the indicator buffer.
  if (images.IndicatorMode) SelectSystem(images, images.SelectedSystem);
}

void TFormCfg::ResetCycleCollections() {
  QTableWidget* hours = pages_->hours()->grid();
  hours->setRowCount(2);
  hours->clearContents();
}

void TFormCfg::ApplyDeviceKind(int netAddr) {
  const DeviceKindView view = ViewForAddress(netAddr, startup_.capVrtIVP, startup_.capVrtI);
  title_->labelVrt()->setText(QString::fromStdString(view.labelVrt));
  title_->panelKontur()->setVisible(view.panelKontur);
  panels_->panelRead->setVisible(view.panelRead);
  panels_->panelRead2->setVisible(view.panelRead2);
  pages_->SetPageVisible(pages_->indicator(), view.tabVrtI);
}

}  // namespace vudero
