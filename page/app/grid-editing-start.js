// Grid editing: the general press, right-click and landing handlers of the grid (after the
// painting, water and wave handlers, which take their own cells first), the move drags' marks,
// the hover highlighters, the range modes with Escape, and the cell clipboard as the service the
// level menu pastes with.
import { provideService } from '../core/services.js';
import { addChainStep } from '../core/actions.js';
import {
  CLICK_STAGE, addCellClickHandler, addCellContextHandler, addCellPressHandler,
} from '../editor/grid/grid-pointer.js';
import { onGridPress } from '../editor/editing/grid-press.js';
import { onGridContext } from '../editor/editing/grid-context.js';
import { landOnCell } from '../editor/editing/click-landing.js';
import { installDragMarks } from '../editor/editing/drag-marks.js';
import { cancelRangeMode } from '../editor/editing/range-modes.js';
import { clipboardService } from '../editor/editing/clipboard-actions.js';
import { installHoverHighlighters } from '../editor/editing/hover-highlighters.js';

export function installGridEditing() {
  installDragMarks();
  installHoverHighlighters();
  addCellPressHandler(onGridPress);
  addCellContextHandler(onGridContext);
  addCellClickHandler(CLICK_STAGE.LAND, landOnCell);
  addChainStep('escape', cancelRangeMode);
  provideService('clipboard', clipboardService);
}
