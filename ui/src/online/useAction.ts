// One action of an online dialog at a time: busy while it runs, and a thrown error shown as its
// message (outcome texts are set by the action itself through `setMessage`).

import { useState } from "react";
import { errorText } from "../frame/loader";

export function useAction() {
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    setMessage(null);
    try {
      await action();
    } catch (failure) {
      setMessage(errorText(failure));
    } finally {
      setBusy(false);
    }
  };
  return { busy, message, setMessage, run };
}
