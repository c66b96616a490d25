// Connects the displays that follow a rendered column to the page: the row-name marks, the
// click-debug display and the Active Water window (key A, the toolbar's Active button).
import { installRowNameMarks } from './row-name-marks.js';
import { installClickDebug } from './click-debug.js';
import { installActiveWaterWindow } from './active-water-window.js';

installRowNameMarks();
installClickDebug();
installActiveWaterWindow();
