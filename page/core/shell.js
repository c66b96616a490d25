// The desktop shell's client. Inside the desktop application the shell injects `tq5Shell`
// ({ invoke(command, args), listen(event, handler) }) before any page script runs; in a plain
// browser there is none and the page runs without its native features.

/**
 * The shell's client, or null in a plain browser.
 * @returns {{ invoke(command: string, args?: object): Promise<any>, listen(event: string, handler: Function): Promise<Function> } | null}
 */
export function shellClient() {
  return globalThis.tq5Shell ?? null;
}

/**
 * Whether the page runs inside the desktop shell.
 * @returns {boolean}
 */
export function inDesktopShell() {
  return shellClient() !== null;
}
