// The parts every modal dialog of the page is built from: a backdrop holding one titled box,
// the dialog buttons, and showing the backdrop with Escape closing it.

export function createModalBox({ id, boxClass, title }) {
  const backdrop = document.createElement('div');
  backdrop.id = id;
  backdrop.className = 'modal-backdrop';
  const box = document.createElement('div');
  box.className = `dialog-box ${boxClass}`;
  box.setAttribute('role', 'dialog');
  box.setAttribute('aria-modal', 'true');
  const heading = document.createElement('h2');
  heading.textContent = title;
  box.appendChild(heading);
  backdrop.appendChild(box);
  return { backdrop, box };
}

// A dialog button; `primary` marks the default answer.
export function createModalButton(label, primary, onClick) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.className = primary ? 'modal-btn primary' : 'modal-btn secondary';
  button.addEventListener('click', onClick);
  return button;
}

// Shows a dialog's backdrop until the answered close function is called; Escape calls it, and
// the key never reaches the editor's shortcuts. `onClose` runs once, when the dialog closes.
export function showModalBackdrop(backdrop, onClose = () => {}) {
  let open = true;
  const onKey = (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    close();
  };
  const close = () => {
    if (!open) return;
    open = false;
    backdrop.remove();
    document.removeEventListener('keydown', onKey, true);
    onClose();
  };
  document.body.appendChild(backdrop);
  document.addEventListener('keydown', onKey, true);
  return close;
}
