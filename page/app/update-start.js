// The page-wide UpdateChecker, wired to the message dialog and the status bar's status text.
import { createUpdateChecker } from './update-checker.js';
import { messageModal } from '../ui/message-dialog.js';
import { statusText } from './status-text.js';

const platformName = () => globalThis.navigator?.userAgentData?.platform || globalThis.navigator?.platform || '';

export const UpdateChecker = createUpdateChecker({
  show: (title, message, buttons) => messageModal.show(title, message, buttons),
  status: statusText,
  platform: platformName,
});
