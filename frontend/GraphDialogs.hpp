// The graph dialogs: curves that do not fit the main view.  Two energy
// graphs of the time-spectra program (absorption and reflectivity against
// the Doppler energy, mm/s) and two depth profiles of the model (electronic
// susceptibility and multiplet densities, depth in nm).  Each draws its plot
// over its whole client area, with the reference curves that the view keeps
// in the globals dotted and the current result files thick; a right click
// opens its scale dialog.
//
// The current result files are read when the dialog opens and again at
// every painting, so that a fit running beside the front end shows its
// progress; the HFI graph writes "INMOD.RES" at each reading.  A missing
// file is reported when the dialog opens, once however often it repaints:
// a message box cannot open while a window paints.  Result files that a
// failed run may have written are not read: the dialog keeps what it read
// before that run and says so inside its plot.
#pragma once

#include "frontend/Dialogs.hpp"
#include "frontend/Globals.hpp"
#include "frontend/GraphPainter.hpp"

namespace kavold {

using winlayer::CPoint;

// Result files by what reads them: the time spectra with their energy
// spectra and angles, "DELAY2.res", "PROMP2.res" with "RESULTI.res",
// "CEMfit.res" with "EpsCEM.res", and the two depth profiles.
enum ResultFiles : unsigned {
  kTimeFiles = 1, kDelayedFiles = 2, kPromptFiles = 4, kCemsFiles = 8, kElProfile = 16, kHfiProfile = 32
};

// Written inside the plot of a graph whose result files a failed run may
// have written, in place of reading them.
inline constexpr const char* kFailedRunNote[2] = {"The result files come from", "a failed run: not drawn."};

class CGraphDlg : public CDialog {
 public:
  // `files`: the ResultFiles that the dialog reads.
  CGraphDlg(UINT id, unsigned files) : CDialog(id), m_files(files) {}

  // The view's mark of the ResultFiles that a failed run may have written.
  void WatchFailedRuns(const unsigned& failed) { m_failed = &failed; }
  // A program started without waiting: what the dialog reads from now on
  // may be that run's.  Should it fail, ForgetRunOf empties the buffers
  // filled since its start from the files it writes.
  void NoteStart() { m_readSinceStart = false; }
  void ForgetRunOf(unsigned files);

 protected:
  bool OnInitDialog() override;
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void Read();
  // Reads the current result files into the dialog's buffers, telling of
  // what is missing through Report; it asks MayRead first.
  virtual void ReadResults() = 0;
  virtual void EmptyBuffers() = 0;
  virtual void Paint(CDC* dc) = 0;
  bool MayRead();
  void Report(const char* text);

  CGraphPainter m_painter;
  int m_w = 0, m_h = 0;  // client size, from OnSize
  bool m_painting = false;

 private:
  const unsigned m_files;
  const unsigned* m_failed = nullptr;
  bool m_keptAfterFailedRun = false;  // at the last reading
  bool m_readSinceStart = false;
};

// The energy graphs share the energy scale of the globals.
class CEnergyGraphDlg : public CGraphDlg {
 public:
  using CGraphDlg::CGraphDlg;
  CXAxisDlg m_XAxisDlg;

 protected:
  void OnRButtonDown(UINT nFlags, CPoint point) override;
};

class CAbsorptionDlg : public CEnergyGraphDlg {
 public:
  static constexpr UINT IDD = 133;
  CAbsorptionDlg() : CEnergyGraphDlg(IDD, kTimeFiles) {}

  // The current absorption of "E_spcN.RES", divided by the reference's
  // normaliser, over the shared energies: p-polarisation (its second
  // column) and s-polarisation (its third).
  float m_p[kEnergyPoints]{};
  float m_s[kEnergyPoints]{};
  int m_n = 0;

 protected:
  void ReadResults() override;
  void EmptyBuffers() override;
  void Paint(CDC* dc) override;
};

class CReflectivityDlg : public CEnergyGraphDlg {
 public:
  static constexpr UINT IDD = 134;
  CReflectivityDlg() : CEnergyGraphDlg(IDD, kTimeFiles) {}

  // The current reflectivity spectra of "BUFFEN1.RES" to "BUFFEN4.RES".
  float m_E[4][kEnergyPoints]{};
  float m_R[4][kEnergyPoints]{};
  int m_n[4] = {};
  bool m_found[4] = {};

 protected:
  void ReadResults() override;
  void EmptyBuffers() override;
  void Paint(CDC* dc) override;
};

// The model graphs share the depth scale and band height of the globals.
class CModelGraphDlg : public CGraphDlg {
 public:
  using CGraphDlg::CGraphDlg;
  CModelScaleDlg m_ModelScaleDlg;

 protected:
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  // After "Get previous settings" the scales read from the axis file stand;
  // otherwise this dialog's scale dialog sets them.
  void TakeScales();
};

class CHfiGraphDlg : public CModelGraphDlg {
 public:
  static constexpr UINT IDD = 137;
  CHfiGraphDlg() : CModelGraphDlg(IDD, kHfiProfile) {}

  HfiProfile m_profile{};  // the current "MODELN.RES"

 protected:
  void ReadResults() override;
  void EmptyBuffers() override;
  void Paint(CDC* dc) override;
};

class CDepthProfileDlg : public CModelGraphDlg {
 public:
  static constexpr UINT IDD = 150;
  CDepthProfileDlg() : CModelGraphDlg(IDD, kElProfile) {}

  ElectronicProfile m_profile{};  // the current "EL_MOD.RES", divided by the reference's normaliser

 protected:
  void ReadResults() override;
  void EmptyBuffers() override;
  void Paint(CDC* dc) override;
};

}  // namespace kavold
