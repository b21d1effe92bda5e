#pragma once
// The main window: dialog 102 of the class "BELMOR", run modally for the whole life of
// the process. It stays hidden, relays every event to the engine, keeps the host
// block store, owns the tray icon, and doubles as the settings window.
#include <windows.h>

#include "bm_buttons.h"
#include "bm_settings.h"
#include "dialog.h"
#include "handles.h"
#include "icon_button.h"
#include "sender_check.h"

class CBelmorDlg : public fw::Dialog {
public:
    // DoModal's result when the engine could not be bound.
    static constexpr INT_PTR kNoEngine = 3;

    CBelmorDlg();

protected:
    bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL OnInitDialog() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool BindEngine();
    void SizeToPicture(int x = 0, int y = 0);
    void KeepOwnLayout();
    void OnDpiChanged(int dpi, const RECT* suggested);
    void OnOpenSettings();
    void OnExit();
    void OnBlock(WPARAM data, LPARAM type);
    void OnLearnedKey(WPARAM slot);
    void OnKeyEvent(WPARAM slot, LPARAM state);
    void OnOptionWord(WPARAM word);
    void OnTrayCallback(WPARAM anchor, LPARAM event);
    bool OnNcPaint();
    bool OnEraseBackground(HDC dc);
    void OnPaint();
    void OnSave();
    void HideSettings();

    HICON icon_ = nullptr;       // icon 128, shared
    HICON smallIcon_ = nullptr;  // icon 128 at the small size, shared
    common::UniqueGdiObject background_;  // picture 202 at the window's display scale
    common::UniqueGdiObject font_;        // the dialog font at another scale, once moved there
    int dpi_ = 96;
    int startDpi_ = 96;
    int fieldMargin_ = 0;  // of the lists' fields beyond a line of text, at startDpi_
    CBmButtons buttons_;     // the key spots and Save
    CBmSettings settings_;   // the panel's logic, with the shown slot and display mode
    CIconButton browse_;     // 1014
    int settingsVisible_ = 0;
    int alternateIcon_ = 0;
    bool exiting_ = false;
    // A click on the tray icon waits out the double-click time before its menu shows.
    static constexpr UINT_PTR kTrayMenuTimer = 1;
    POINT trayMenuAt_{};
    DWORD lastDoubleClick_ = 0;
    host::PostedMessageFilter senderFilter_;
};
