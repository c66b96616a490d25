// The page-wide UpdateChecker, wired to the message dialog and the status bar's status text.
import { createUpdateChecker } from './update-checker.js';
import { messageModal } from '../ui/message-dialog.js';

const statusElement = () => globalThis.document?.getElementById('statusValue') ?? null;

// The status text and its colour, remembered and put back around a check.
const statusText = {
  read() {
    const element = statusElement();
    return element && { text: element.textContent, className: element.className, colour: element.style.color };
  },
  show(text, colour) {
    const element = statusElement();
    if (!element) return;
    element.textContent = text;
    element.style.color = colour;
  },
  restore(saved) {
    const element = statusElement();
    if (!element || !saved) return;
    element.textContent = saved.text;
    element.className = saved.className;
    element.style.color = saved.colour;
  },
  text: () => statusElement()?.textContent ?? '',
};

const platformName = () => globalThis.navigator?.userAgentData?.platform || globalThis.navigator?.platform || '';

export const UpdateChecker = createUpdateChecker({
  show: (title, message, buttons) => messageModal.show(title, message, buttons),
  status: statusText,
  platform: platformName,
});
