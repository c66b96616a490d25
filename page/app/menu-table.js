// The menu bar as data: each menu's title element and text, and its items, each an action of the
// action table (which gives the item its text, check mark, keys and whether it may run now).
// An entry without items starts its action at once. `stays` keeps the menu open after the
// item (the on/off view items).

/**
 * @typedef {{ id: string, action: string, stays?: boolean }} MenuItem
 * @typedef {{ separator: true }} MenuSeparator
 * @typedef {{ id: string, submenu: string, items: Array<MenuItem | MenuSeparator> }} MenuSubmenu
 * @typedef {{ id: string, title: string, action?: string, items?: Array<MenuItem | MenuSeparator | MenuSubmenu> }} Menu
 */

const staying = (id, action) => ({ id, action, stays: true });
const SEPARATOR = Object.freeze({ separator: true });

/** @type {Menu[]} */
export const MENUS = [
  { id: 'fileMenuBtn', title: 'File', items: [
    { id: 'menuSubmitSong', action: 'submitSong' },
    { id: 'menuExportFountain', action: 'exportFountain' },
    { id: 'menuShareWithOthers', action: 'shareWithOthers' },
    { id: 'menuLoadRecovery', action: 'loadRecovery' },
    { id: 'menuExportCTL', action: 'exportCTL' },
    { id: 'menuReviewCTL', action: 'reviewCTL' },
  ] },
  { id: 'viewMenuBtn', title: 'View', items: [
    { id: 'menuWaveformSpectrum', submenu: 'Audio Range', items: [
      staying('menuSpectrumFull', 'spectrumFull'),
      staying('menuSpectrumLow', 'spectrumLow'),
      staying('menuSpectrumMid', 'spectrumMid'),
      staying('menuSpectrumVocal', 'spectrumVocal'),
      staying('menuSpectrumHigh', 'spectrumHigh'),
      staying('menuSpectrumRMS', 'spectrumRms'),
      SEPARATOR,
      staying('menuBandScope', 'viewBandScope'),
    ] },
    staying('menuToggleWaveform', 'viewWaveform'),
    staying('menuToggleBeatMarkers', 'viewBeatMarkers'),
    staying('menuToggleBeatDetection', 'viewBeatDetection'),
    staying('menuToggleLyricsBtn', 'viewLyrics'),
    SEPARATOR,
    staying('menuToggleStatusBar', 'viewStatusBar'),
    { id: 'menuActiveWater', action: 'toggleActiveWater' },
    { id: 'menuAudioSync', action: 'toggleAudioSync' },
    { id: 'menuShortcuts', action: 'showShortcuts' },
  ] },
  { id: 'otherMenuBtn', title: 'Other', items: [
    { id: 'menuLightHelper', action: 'lightHelperMenu' },
    { id: 'menuDebugSubmenu', submenu: '🐛 Debug', items: [
      { id: 'menuDebug', action: 'toggleClickDebug' },
      { id: 'menuSystemInfo', action: 'showSystemInfo' },
      { id: 'menuGpuTest', action: 'gpuTest' },
    ] },
  ] },
  { id: 'trainingMenuBtn', title: 'Training', action: 'openTraining' },
  { id: 'updateMenuBtn', title: 'Check for Updates', action: 'checkForUpdates' },
  { id: 'aboutMenuBtn', title: 'About', action: 'showAbout' },
];
