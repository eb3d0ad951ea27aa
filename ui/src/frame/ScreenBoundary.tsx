// A fault inside one screen stays inside that screen: the boundary catches what the screen threw
// while drawing, shows it in the user's language with a way back, and leaves the frame, the
// sidebar and the other screens working. A new place (its `reset` key) draws the screen afresh.

import { Component, type ErrorInfo, type ReactNode } from "react";
import { useTexts } from "../i18n/I18n";
import { translateMessage } from "../i18n/messages";
import { Button, Notice } from "../widgets/basics";

interface Props {
  /** Changes when the user goes elsewhere: the screen is then tried again. */
  reset: string;
  /** Leaves the broken screen (to the screen above it). */
  onBack(): void;
  children: ReactNode;
}

interface State {
  error: unknown;
  reset: string;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function ScreenFault({ error, onBack, onRetry }: { error: unknown; onBack(): void; onRetry(): void }) {
  const texts = useTexts();
  return (
    <div className="flex flex-col items-start gap-3" data-testid="screen-fault">
      <Notice tone="danger">
        <p className="font-medium">{texts.t("screen_fault")}</p>
        <p className="mt-1 break-words font-mono text-[12px]">{translateMessage(messageOf(error), texts.language)}</p>
      </Notice>
      <div className="flex gap-2">
        <Button look="primary" data-testid="screen-fault-back" onClick={onBack}>
          {texts.t("back")}
        </Button>
        <Button data-testid="screen-fault-retry" onClick={onRetry}>
          {texts.t("screen_retry")}
        </Button>
      </div>
    </div>
  );
}

export class ScreenBoundary extends Component<Props, State> {
  state: State = { error: undefined, reset: this.props.reset };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error: error ?? new Error("unknown error") };
  }

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    return props.reset === state.reset ? null : { error: undefined, reset: props.reset };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error("screen fault", error, info.componentStack);
  }

  render() {
    if (this.state.error === undefined) return this.props.children;
    return <ScreenFault error={this.state.error} onBack={this.props.onBack} onRetry={() => this.setState({ error: undefined })} />;
  }
}
