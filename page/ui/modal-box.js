// The parts every modal dialog of the page is built from: a backdrop holding one titled box,
// and the dialog buttons.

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
