// TarnApplication: base of a standalone program driven by the framework's loop.
#pragma once

#include "TarnString.h"

class TARN_EXPORT TarnApplication {
  public:
    TarnApplication();  // becomes the current application
    virtual ~TarnApplication();
    virtual bool Init();
    // Process window messages and run one idle step until the window says quit.
    virtual bool Run();
    virtual void OnIdle();
    virtual void OnExit();
    virtual String GetName();
    virtual String GetCompany();
    virtual String GetAuthors();
    virtual String GetContactInfo();

    // Seconds between the two most recent idle steps.
    float GetTimePassed() const { return m_timePassed; }

  private:
    void PreIdle();

    float m_timePassed = 0.0f;
};
